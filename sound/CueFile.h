// A cue sound opened for playing: a checked RIFF/WAVE file decoded by libsndfile, block by block.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "sound/WaveHeader.h"

typedef struct sf_private_tag SNDFILE;

namespace tavrin {

struct CueFileIo;

class CueFile {
public:
    // Null unless the bytes are a WAVE file within the playable bounds (see readWaveHeader)
    // that libsndfile opens with the same bounds and that yields its first samples.
    static std::unique_ptr<CueFile> open(std::unique_ptr<ByteSource> bytes);
    ~CueFile();
    CueFile(const CueFile&) = delete;
    CueFile& operator=(const CueFile&) = delete;

    unsigned rate() const { return rate_; }
    unsigned channels() const { return channels_; }

    // Decodes up to `frames` interleaved float frames, each sample within [-1, 1]; 0 at the end
    // of the sound or at a decoding error.
    std::size_t read(float* into, std::size_t frames);

private:
    friend struct CueFileIo;
    explicit CueFile(std::unique_ptr<ByteSource> bytes);

    std::unique_ptr<ByteSource> bytes_;
    std::uint64_t position_ = 0; // libsndfile's read position in bytes_
    SNDFILE* file_ = nullptr;
    unsigned rate_ = 0;
    unsigned channels_ = 0;
    // The first block, decoded at Open to know that the sound plays at all.
    std::vector<float> primed_;
    std::size_t primedUsed_ = 0;
};

} // namespace tavrin

/*
 * Turns a byte source into clamped float frames. Opening first judges the header, then lets
 * libsndfile decode through callbacks that keep their position in the cue object, and finally
 * decodes one block as proof that sound comes out. Reading hands out that block before it asks
 * libsndfile for more, so no frame is lost or repeated.
 */
#include "sound/CueFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sndfile.h>

namespace tavrin {

namespace {

// At 48000 Hz this is about 43 ms of sound; in stereo it takes 4096 floats.
constexpr std::size_t kPrimeFrames = 2048;

} // namespace

// libsndfile reads through these, so it sees the checked bytes only.
struct CueFileIo {
    static sf_count_t length(void* user) { return sf_count_t(self(user).bytes_->size()); }
    static sf_count_t tell(void* user) { return sf_count_t(self(user).position_); }
    static sf_count_t seek(sf_count_t offset, int whence, void* user)
    {
        CueFile& f = self(user);
        const sf_count_t base = whence == SEEK_CUR ? sf_count_t(f.position_)
            : whence == SEEK_END                   ? sf_count_t(f.bytes_->size())
                                                   : 0;
        // A target before the first byte is refused and the position stays: at 10, an offset of
        // -12 from the current place gives -1. A target past the end is accepted, and reads there
        // return 0.
        if (offset < -base)
            return -1;
        f.position_ = std::uint64_t(base + offset);
        return sf_count_t(f.position_);
    }
    static sf_count_t read(void* into, sf_count_t count, void* user)
    {
        CueFile& f = self(user);
        if (count <= 0)
            return 0;
        const std::size_t n = f.bytes_->readAt(f.position_, into, std::size_t(count));
        f.position_ += n;
        return sf_count_t(n);
    }
    static sf_count_t write(const void*, sf_count_t, void*) { return 0; }
    static CueFile& self(void* user) { return *static_cast<CueFile*>(user); }
};

CueFile::CueFile(std::unique_ptr<ByteSource> bytes)
    : bytes_(std::move(bytes))
{
}

CueFile::~CueFile()
{
    // Closed here in the body, while bytes_ still exists for the callbacks. file_ is null when
    // opening stopped early.
    if (file_)
        sf_close(file_);
}

std::unique_ptr<CueFile> CueFile::open(std::unique_ptr<ByteSource> bytes)
{
    if (!bytes || readWaveHeader(*bytes).verdict != WaveVerdict::Playable)
        return nullptr;
    // The object's address becomes the callbacks' user pointer below, so it must be on the heap
    // and stay put until sf_close.
    std::unique_ptr<CueFile> cue(new CueFile(std::move(bytes)));
    static SF_VIRTUAL_IO io = {&CueFileIo::length, &CueFileIo::seek, &CueFileIo::read, &CueFileIo::write,
                               &CueFileIo::tell};
    SF_INFO info{};
    cue->file_ = sf_open_virtual(&io, SFM_READ, &info, cue.get());
    if (!cue->file_)
        return nullptr;
    // libsndfile reads the header on its own terms: hold what it found to the same bounds.
    const int container = info.format & SF_FORMAT_TYPEMASK;
    // A negative rate or channel count turns into a huge unsigned number here and fails the upper
    // bound.
    if ((container != SF_FORMAT_WAV && container != SF_FORMAT_WAVEX) || !playableRate(std::uint64_t(info.samplerate))
        || !playableChannels(std::uint64_t(info.channels)) || info.frames < 1)
        return nullptr;
    cue->rate_ = unsigned(info.samplerate);
    cue->channels_ = unsigned(info.channels);
    cue->primed_.resize(kPrimeFrames * cue->channels_);
    const sf_count_t got = sf_readf_float(cue->file_, cue->primed_.data(), sf_count_t(kPrimeFrames));
    if (got <= 0)
        return nullptr;
    // A sound shorter than the block keeps just the samples it has, so no trailing zeros are
    // played.
    cue->primed_.resize(std::size_t(got) * cue->channels_);
    return cue;
}

std::size_t CueFile::read(float* into, std::size_t frames)
{
    std::size_t done = 0;
    if (primedUsed_ < primed_.size()) {
        // Counted in samples, not frames. Stereo with 2048 primed frames and 3000 asked for: n is
        // min(6000, 4096), done becomes 2048, and libsndfile is asked for the other 952.
        const std::size_t n = std::min(frames * channels_, primed_.size() - primedUsed_);
        std::copy_n(primed_.begin() + std::ptrdiff_t(primedUsed_), n, into);
        primedUsed_ += n;
        done = n / channels_;
        if (primedUsed_ == primed_.size())
            std::vector<float>().swap(primed_);
    }
    if (done < frames) {
        const sf_count_t got = sf_readf_float(file_, into + done * channels_, sf_count_t(frames - done));
        if (got > 0)
            done += std::size_t(got);
    }
    // Float files may hold anything, NaN included; the server must get sound.
    for (float* s = into; s != into + done * channels_; ++s)
        *s = std::isfinite(*s) ? std::clamp(*s, -1.0f, 1.0f) : 0.0f;
    // Fewer frames than asked for means the end or an error; the player's write loop finishes the
    // stream on it.
    return done;
}

} // namespace tavrin

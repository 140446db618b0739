// Opens a cue file for reading without ever blocking: only a regular file is accepted.
#pragma once

#include <filesystem>
#include <memory>

#include "sound/WaveHeader.h"

namespace tavrin {

// The file at `path` (opened by its bytes, whatever their encoding) as a ByteSource, or null
// when it is missing, unreadable, or not a regular file: a FIFO, a folder or a device named
// like a cue is turned away without a wait.
std::unique_ptr<ByteSource> openRegularFile(const std::filesystem::path& path);

} // namespace tavrin

// Where the program's own files live: the directory of the running executable's real file.
#pragma once

#include <filesystem>

namespace tavrin {

// Resolved from the process itself (/proc/self/exe), never from argv[0] or the working directory.
std::filesystem::path ProgramDir();

} // namespace tavrin

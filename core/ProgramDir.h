// Where the program's own files live: the directory of the running executable's real file.
#pragma once

#include <filesystem>

namespace tavrin {

// The folder of the running executable's real file, as the bytes the system gives (whatever
// their encoding), from the process itself (/proc/self/exe), never from argv[0]. Where /proc is
// not mounted, from the path the program was started by (the kernel's AT_EXECFN) with its
// symlinks resolved; call it at start, as a relative one is taken from the working folder.
// Empty when neither leads to the executable.
std::filesystem::path programDir();

// ProgramDir's rule on given sources: the kernel's link to the executable, and the path the
// program was started by (null when unknown).
std::filesystem::path programDirFrom(const std::filesystem::path& exeLink, const char* startedAs);

} // namespace tavrin

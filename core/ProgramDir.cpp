#include "core/ProgramDir.h"

#include <cstdlib>
#include <memory>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <system_error>

namespace tavrin {

std::filesystem::path programDir()
{
    return programDirFrom("/proc/self/exe", reinterpret_cast<const char*>(::getauxval(AT_EXECFN)));
}

std::filesystem::path programDirFrom(const std::filesystem::path& exeLink, const char* startedAs)
{
    // The kernel's link names the real file even when started through a symlink or a relative path.
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink(exeLink, ec);
    if (!ec && exe.is_absolute()) return exe.parent_path();

    // The path given to exec: realpath needs no /proc, and follows a bin/ link to the real file.
    if (!startedAs || !*startedAs) return {};
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(startedAs, nullptr), &std::free);
    struct stat st {};
    if (!real || ::stat(real.get(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return std::filesystem::path(real.get()).parent_path();
}

} // namespace tavrin

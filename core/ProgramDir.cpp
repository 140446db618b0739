#include "core/ProgramDir.h"

#include <system_error>

namespace tavrin {

std::filesystem::path ProgramDir()
{
    // The kernel's link names the real file even when started through a symlink or a relative path.
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path();
}

} // namespace tavrin

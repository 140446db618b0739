// Runs a piece of a test or a benchmark as a user whom permission bits bind: root writes
// anywhere, so work run as root is handed to a forked child that has given root up.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace unprivileged {

// The user the child runs as: "nobody" when the test runs as root, else the test's own user.
inline uid_t uid()
{
    return ::geteuid() == 0 ? 65534 : ::geteuid();
}
inline gid_t gid()
{
    return ::geteuid() == 0 ? 65534 : ::getegid();
}

// Child exit statuses of its own: it could not give root up; an exception left the body.
constexpr int kCouldNotDropRoot = 125;
constexpr int kEscapedException = 126;

// Runs `body` (returning an exit status) in a forked child as uid(); the child's exit status,
// or -1 when it did not exit on its own. `started` is called in the parent with the child's id
// before it is waited for (a test that kills the child does so there).
template <typename Body, typename Started>
int run(Body body, Started started)
{
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(gid()) != 0 || ::setuid(uid()) != 0))
            ::_exit(kCouldNotDropRoot);
        int status = kEscapedException;
        try {
            status = body();
        } catch (...) {
        }
        ::_exit(status); // never back into the test runner
    }
    started(child);
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

template <typename Body>
int run(Body body)
{
    return run(body, [](pid_t) {});
}

} // namespace unprivileged

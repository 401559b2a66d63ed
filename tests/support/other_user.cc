/*
 * Looks up an unprivileged account and runs a function under it in a forked child. The parent
 * keeps its own identity, and the child's text comes back through a pipe.
 */
#include "tests/support/other_user.h"

#include <cstdlib>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zephrakon::test {

std::optional<TestUser> test_user()
{
    const char* name = std::getenv("ZEPHRAKON_TEST_USER");
    // A variable that is set but empty counts as unset.
    const passwd* entry = ::getpwnam(name != nullptr && name[0] != '\0' ? name : "zephrakon-test");
    if (entry == nullptr)
        return std::nullopt;
    return TestUser{entry->pw_uid, entry->pw_gid};
}

std::optional<std::string> run_as_user(const TestUser& user, const std::function<std::string()>& body)
{
    int report[2];
    if (::pipe(report) != 0)
        return std::nullopt;
    pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        ::close(report[0]);
        // The user id goes last: once it is dropped, the process may no longer change its groups.
        if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)
            ::_exit(126);
        std::string text = body();
        std::size_t done = 0;
        // A write to a pipe may take only part of the text, so the loop goes on from where it
        // stopped.
        while (done < text.size()) {
            ssize_t written = ::write(report[1], text.data() + done, text.size() - done);
            if (written <= 0)
                ::_exit(125);
            done += static_cast<std::size_t>(written);
        }
        ::_exit(0);
    }
    ::close(report[1]);
    std::string text;
    char buffer[4096];
    ssize_t count;
    // Reads to the end before waiting: a child with more text than the pipe holds would otherwise
    // block for ever.
    while ((count = ::read(report[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(count));
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return text;
}

}  // namespace zephrakon::test

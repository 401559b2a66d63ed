/*
 * Lowers the soft process limit in the constructor and raises it again in the destructor, with
 * `old_soft_` telling whether there is anything to undo.
 */
#include "tests/support/thread_limit.h"

#include <cerrno>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

namespace zephrakon::test {

NoNewThreads::NoNewThreads()
{
    if (::geteuid() == 0) {
        failure_ = "the process limit doesn't bind root; the tests run as an unprivileged user";
        return;
    }
    rlimit limit{};
    if (::getrlimit(RLIMIT_NPROC, &limit) != 0) {
        failure_ = std::string("getrlimit: ") + std::strerror(errno);
        return;
    }
    // The hard limit stays, because an unprivileged process may raise its soft limit again only up
    // to that.
    const rlimit none{0, limit.rlim_max};
    if (::setrlimit(RLIMIT_NPROC, &none) != 0) {
        failure_ = std::string("setrlimit: ") + std::strerror(errno);
        return;
    }
    // Set last, so a failed constructor leaves the destructor nothing to do.
    old_soft_ = limit.rlim_cur;
}

NoNewThreads::~NoNewThreads()
{
    if (!old_soft_)
        return;
    rlimit limit{};
    (void)::getrlimit(RLIMIT_NPROC, &limit);
    limit.rlim_cur = static_cast<rlim_t>(*old_soft_);
    (void)::setrlimit(RLIMIT_NPROC, &limit);
}

}  // namespace zephrakon::test

#pragma once

#include <optional>
#include <string>

// Takes every new thread and process away from this test program for a while, as a user's
// process limit that is used up does: the soft RLIMIT_NPROC goes to 0, so each clone fails with
// EAGAIN, and the old limit comes back when the guard goes. The limit doesn't bind root.
namespace zephrakon::test {

class NoNewThreads {
public:
    NoNewThreads();
    NoNewThreads(const NoNewThreads&) = delete;
    NoNewThreads& operator=(const NoNewThreads&) = delete;
    ~NoNewThreads();  // gives the old limit back

    // Empty when the limit is in force; else why not (run as root, setrlimit failed).
    [[nodiscard]] const std::string& failure() const { return failure_; }

private:
    std::optional<unsigned long long> old_soft_;  // the soft limit before, once it was lowered
    std::string failure_;
};

}  // namespace zephrakon::test

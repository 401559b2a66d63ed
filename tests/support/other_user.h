#pragma once

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

namespace zephrakon::test {

// The unprivileged user that root tests act as: ZEPHRAKON_TEST_USER, else "zephrakon-test".
struct TestUser {
    uid_t uid;
    gid_t gid;
};

// No value when that user doesn't exist.
[[nodiscard]] std::optional<TestUser> test_user();

// Runs `body` in a forked child that has become `user` (no supplementary groups) and gives back
// what it wrote into its text: the child's only way to report. Empty when the child couldn't
// switch users or died. Root only.
[[nodiscard]] std::optional<std::string> run_as_user(const TestUser& user, const std::function<std::string()>& body);

}  // namespace zephrakon::test

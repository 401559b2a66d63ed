#pragma once

#include <string>

namespace zephrakon::test {

// What a shell command printed (standard output and standard error together) and its exit code;
// for driving independent tools such as openssl and certutil from tests.
struct CommandResult {
    int exit_code = -1;
    std::string output;
};

[[nodiscard]] CommandResult run_shell_command(const std::string& command);

// The text in single quotes for /bin/sh.
[[nodiscard]] std::string shell_quote(const std::string& text);

}  // namespace zephrakon::test

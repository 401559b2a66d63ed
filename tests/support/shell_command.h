#pragma once

#include <string>

#include "core/processes/child_process.h"

namespace zephrakon::test {

// What a shell command printed (standard output and standard error together) and its exit code;
// for driving independent tools such as openssl and certutil from tests.
struct CommandResult {
    int exit_code = -1;
    std::string output;
};

[[nodiscard]] CommandResult run_shell_command(const std::string& command);

// Quoting for the commands above is core's.
using core::shell_quote;

}  // namespace zephrakon::test

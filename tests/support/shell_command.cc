/*
 * Runs a command line through popen's shell and gathers what it prints until end of file, then
 * reaps it.
 */
#include "tests/support/shell_command.h"

#include <cstdio>
#include <sys/wait.h>

namespace zephrakon::test {

CommandResult run_shell_command(const std::string& command)
{
    CommandResult result;
    // The parentheses make the redirection cover a whole list: "a; b" becomes "(a; b) 2>&1", not
    // only b's errors.
    std::string full = "(" + command + ") 2>&1";
    FILE* pipe = ::popen(full.c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, count);
    int status = ::pclose(pipe);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace zephrakon::test

#pragma once

#include "cli/command_line.h"

// The entry of zeph: the command table, the top-level catch and the exit codes all commands share.
namespace zephrakon::cli {

// Exit codes of every command.
inline constexpr int ExitDone = 0;
inline constexpr int ExitFailed = 1;       // a failure, a refusal, or an unexpected error
inline constexpr int ExitUsage = 2;        // an unrecognised command word or a command's usage line
inline constexpr int ExitNoService = 3;    // status found no service running
inline constexpr int ExitCancelled = 130;  // a job cancelled with Ctrl+C

// Chooses the command by the first word (exact case) and runs it; the command gives the exit code.
// An unknown word writes "Unknown command: <word>", an empty line and the usage to `err`: 2.
[[nodiscard]] int run_command(const CommandLine& line, Console& console);

// run_command with every exception caught: "Zephrakon: unexpected error: <what>" (or without the
// text for a non-standard exception) on `err`, and 1.
[[nodiscard]] int run_command_guarded(const CommandLine& line, Console& console);

}  // namespace zephrakon::cli

#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/result/result.h"
#include "core/processes/process_group_ledger.h"
#include "platform/process/child_process.h"

// Starting the programs the service runs (nginx, php-cgi, mariadbd, node, python, an app's own
// command). Each child gets a process group of its own, exactly the standard streams the request
// names, and an environment made from ours with the request's changes.
namespace zephrakon::core {

using platform::ChildProcess;
using platform::EndWithThread;

// What to start; filled by the caller, read only.
struct ProcessRequest {
    std::filesystem::path program;  // full path; no search takes place
    std::vector<std::string> args;  // passed as they stand, one argument each
    // A shell command text. When set, the child is /bin/sh -c: with `program` /bin/sh the text is
    // the whole command; otherwise `program` and `args` (shell-quoted) come first, then a blank and
    // the text verbatim.
    std::string raw_args;
    std::filesystem::path working_dir;                         // empty: the folder that holds `program`
    std::vector<std::pair<std::string, std::string>> env_set;  // applied in order, a later pair wins
    std::vector<std::string> env_unset;
    int stdin_fd = -1;                 // a descriptor the caller keeps owning (a listening socket), or -1
    std::filesystem::path stdin_file;  // read as standard input when no stdin_fd is given
    std::filesystem::path log_file;    // appended to by standard output and standard error
    EndWithThread end_with_thread = EndWithThread::no;  // only from a thread that lives as long as the program
    ProcessGroupLedger* ledger = nullptr;               // the service's note of its groups, for the start after a crash
};

// Starts the request's program (never null), or refuses: "can't open <path>: <reason>" for the log
// or input file, "can't start <file name>: <reason>" when the program can't be executed. Nothing
// stays open or running after a failure; the caller's stdin_fd is never closed.
[[nodiscard]] base::Result<std::unique_ptr<ChildProcess>> start_process(const ProcessRequest& request);

// The child's environment: `base` without the names of `env_unset`, then each pair of `env_set`
// replacing any entry of its name; sorted stably by name (byte order). Names are case-sensitive.
[[nodiscard]] std::vector<std::string> build_environment_block(
    const std::vector<std::string>& base, const std::vector<std::pair<std::string, std::string>>& env_set,
    const std::vector<std::string>& env_unset);

// The same over this process's own environment.
[[nodiscard]] std::vector<std::string> build_environment_block(
    const std::vector<std::pair<std::string, std::string>>& env_set, const std::vector<std::string>& env_unset);

// The text as one word for /bin/sh: in single quotes, each quote written as '\''.
[[nodiscard]] std::string shell_quote(const std::string& text);

}  // namespace zephrakon::core

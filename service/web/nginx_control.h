#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result/result.h"
#include "core/processes/child_process.h"

// The only code that runs the nginx program. Every command runs in the web folder with the
// leading arguments "-p ./" (every relative path in nginx.conf is the web folder's) and "-e
// logs/nginx-error.log" (so that nginx never touches its compiled-in log before reading the
// configuration). Runs on the caller's thread with the web service's lock held.
namespace zephrakon::service {

// Where nginx runs: the data folder's web folder and the install of the nginx runtime in use.
struct NginxPlace {
    std::filesystem::path web_folder;
    std::filesystem::path nginx_folder;          // empty when no nginx is installed
    core::ProcessGroupLedger* ledger = nullptr;  // where every nginx run's group is noted, for a crash
};

// nginx's own files in the web folder: its pid file, its error log, and the output of the signals
// sent to it.
[[nodiscard]] std::filesystem::path nginx_pid_file(const std::filesystem::path& web_folder);
[[nodiscard]] std::filesystem::path nginx_error_log(const std::filesystem::path& web_folder);
[[nodiscard]] std::filesystem::path nginx_signal_log(const std::filesystem::path& web_folder);

// <folder>/nginx when it is a regular file.
[[nodiscard]] std::optional<std::filesystem::path> nginx_program(const std::filesystem::path& nginx_folder);

// One nginx command that ends by itself: its exit code, with output to `log` (deleted first); at
// most 15 s, after which it is ended and refused with "nginx <last argument> didn't finish".
[[nodiscard]] base::Result<std::uint32_t> run_nginx(const NginxPlace& place, const std::vector<std::string>& args,
                                                    const std::filesystem::path& log);

// "nginx -t" of a file relative to the web folder; the message is the test log's tail or
// "nginx -t failed (exit <code>)".
[[nodiscard]] base::Result<void> test_nginx_config(const NginxPlace& place, const std::filesystem::path& file);

// Starts nginx with nginx.conf after stopping a leftover one; refused unless it still runs 500 ms
// later, with the error log's tail, the output log's tail or "nginx stopped right after starting".
[[nodiscard]] base::Result<std::unique_ptr<core::ChildProcess>> start_nginx(const NginxPlace& place);

// Stops the nginx that nginx.pid names when it runs this nginx program, then deletes the file.
void stop_nginx(const NginxPlace& place);

// The end of a log for a message: trailing line ends removed, past 2000 bytes "..." and the last
// 2000; empty for a missing file.
[[nodiscard]] std::string nginx_log_tail(const std::filesystem::path& log);

}  // namespace zephrakon::service

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "window/projects/project_info.h"
#include "window/shell/ui_language.h"

// The records of the other service replies that the main window paints from. Pure readers: a
// reply of any shape gives a complete record.
namespace zephrakon::window {

// The status strip's line about the web front.
struct ServerStatus {
    std::string summary;  // "{0} running · {1} sleeping"
    std::string nginx_line;
    std::string memory_line;
    bool any_running = false;
    std::uint64_t idle_minutes = 0;
    std::uint64_t http_port = 0;  // both ports only while nginx runs
    std::uint64_t https_port = 0;
    bool tls = false;
    friend bool operator==(const ServerStatus&, const ServerStatus&) = default;
};

// Runtime name to its installed versions, newest first.
using RuntimeInfo = std::map<std::string, std::vector<std::string>>;

struct LogEntry {
    std::string time;  // hh:mm:ss, local time
    std::string method;
    std::string uri;
    std::uint64_t status = 0;
    std::string duration;
    friend bool operator==(const LogEntry&, const LogEntry&) = default;
};

struct SharedSitesInfo {
    bool loaded = false;
    bool on = false;
    std::string dir;
    std::string php;
    std::string web = "apache";
    std::string database;
    std::string address;
    std::string run;
    std::string state;
    std::vector<std::string> missing;
    std::string problem;
    friend bool operator==(const SharedSitesInfo&, const SharedSitesInfo&) = default;
};

// One running runtime download as jobs.get reports it.
struct DownloadJob {
    std::int64_t id = 0;
    std::string name;
    std::string version;  // the job's requested version when it names none yet
    std::string state;
    std::uint64_t received = 0;
    std::uint64_t total = 0;
    friend bool operator==(const DownloadJob&, const DownloadJob&) = default;
};

struct LocalTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
};
// Milliseconds since 1970-01-01 UTC to the local time of day.
using ToLocalTime = std::function<LocalTime(std::uint64_t)>;

// True when version text a is newer than b, comparing runs of digits one part at a time.
[[nodiscard]] bool version_newer(std::string_view a, std::string_view b);

// "1.0 KB" below a MiB, else "1.5 MB", one decimal.
[[nodiscard]] std::string memory_text(std::uint64_t bytes);

// memory_text below a GiB, else "1.5 GB" (one decimal below 10 GB, none when it is 0 or from 10
// GB up: "2 GB", "13 GB"): the sizes of folders and backups.
[[nodiscard]] std::string disk_size_text(std::uint64_t bytes);

[[nodiscard]] ServerStatus read_servers_reply(const std::vector<ProjectInfo>& projects,
                                              const nlohmann::json* status_result,
                                              const nlohmann::json* web_status_result, UiLanguage language);

// The status strip's line with the service's memory figure of a status result; empty without one.
[[nodiscard]] std::string memory_line(const nlohmann::json* status_result, UiLanguage language);

[[nodiscard]] RuntimeInfo read_installed_runtimes(const nlohmann::json& result);
// The versions a runtimes.list result offers for download ("available"), each runtime's newest
// first; builds of a variant other than the plain or non-thread-safe one are left out.
[[nodiscard]] RuntimeInfo read_offered_runtimes(const nlohmann::json& result);

// The number clamped to 0..99 in two digits.
[[nodiscard]] std::string two_digits(int number);

[[nodiscard]] std::vector<LogEntry> read_request_log(const nlohmann::json& result, const ToLocalTime& to_local_time);

// The system's own local time of day.
[[nodiscard]] LocalTime local_time_of_day(std::uint64_t milliseconds);

[[nodiscard]] SharedSitesInfo read_shared_reply(const nlohmann::json& result);

// key=value CR LF for each pair of the "env" array. Holds a password: callers wipe it.
[[nodiscard]] std::string read_env_lines(const nlohmann::json& result);

[[nodiscard]] std::optional<DownloadJob> read_jobs_reply(const nlohmann::json& job);

// "Downloading PHP 8.3… 25%" or "Installing PHP 8.3…"; empty for a job that has ended.
[[nodiscard]] std::string download_progress_text(const nlohmann::json& job, UiLanguage language);

}  // namespace zephrakon::window

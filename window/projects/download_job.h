#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "window/shell/ui_language.h"

// A running runtime download as the main window shows it.
namespace zephrakon::window {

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

[[nodiscard]] std::optional<DownloadJob> read_jobs_reply(const nlohmann::json& job);

// "Downloading PHP 8.3… 25%" or "Installing PHP 8.3…"; empty for a job that has ended.
[[nodiscard]] std::string download_progress_text(const nlohmann::json& job, UiLanguage language);

}  // namespace zephrakon::window

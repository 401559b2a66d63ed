#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "client/backup_job.h"
#include "window/shell/ui_language.h"

// How a backup, restore or new project from a backup is going and how it ended, as the job progress
// dialog and the main window's notice say it, in the window's language. Pure; any thread.
namespace zephrakon::window {

// How a job ended, for the main window's notice.
struct JobOutcome {
    std::string text;  // may hold a line break
    bool failed = false;
    std::string file;  // the finished backup, for "Show in folder"; empty otherwise
};

[[nodiscard]] std::string job_title(client::BackupJobKind kind, std::string_view project, UiLanguage language);

// files × 100 ÷ total_files capped at 100; none while a package command runs or without a total.
[[nodiscard]] std::optional<std::uint32_t> job_percent(const nlohmann::json& status);

[[nodiscard]] std::string job_progress_line(const nlohmann::json& status, UiLanguage language);

// `status` the last one polled (null when none came), `error` the poll's own failure text.
[[nodiscard]] JobOutcome job_outcome_text(client::BackupJobKind kind, std::string_view project,
                                          const nlohmann::json& status, std::string_view error, UiLanguage language);

}  // namespace zephrakon::window

#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "window/firstrun/runtime_choices.h"
#include "window/projects/download_job.h"
#include "window/projects/runtime_info.h"
#include "window/shell/ui_language.h"

// The first-run page's download rows: one per requested runtime, from the installed runtimes, the
// service's download jobs and the outcomes the page collected; and the texts made of them. Pure;
// UI thread.
namespace zephrakon::window {

// "0 KB", "0.5 KB", "10 KB", "1024 KB", "1.3 MB", "15 MB": tenths rounded half up, no decimal
// from 10 units on or for a whole number.
[[nodiscard]] std::string size_text(std::uint64_t bytes);

// "Downloading… 1.3 MB of 15 MB", "Downloading…" without a total, "Starting…" while queued or
// checking, else "Installing…".
[[nodiscard]] std::string download_state_text(const DownloadJob& job, UiLanguage language);

// received / total while downloading with a known total; no value otherwise.
[[nodiscard]] std::optional<double> download_fraction(const DownloadJob& job);

// A finished first-run install: the job's final state word and its message.
struct FinishedJob {
    std::string state;
    std::string message;
    friend bool operator==(const FinishedJob&, const FinishedJob&) = default;
};

struct DownloadRow {
    enum class State : std::uint8_t { ready = 0, downloading = 1, waiting = 2, failed = 3, cancelled = 4 };
    std::string name;
    std::string label;  // "PHP 8.5.2"
    State state = State::waiting;
    std::string status;
    std::optional<double> fraction;  // while downloading with a known total
    std::int64_t job = 0;            // the download job while downloading; what Cancel names
};

struct DownloadCounts {
    std::uint64_t ready = 0;
    std::uint64_t total = 0;
    std::uint64_t failed = 0;  // failed or cancelled
};

[[nodiscard]] std::vector<DownloadRow> first_run_download_rows(const std::vector<RuntimeRequest>& requests,
                                                               const RuntimeInfo& installed,
                                                               const std::vector<DownloadJob>& jobs,
                                                               const std::map<std::string, FinishedJob>& finished,
                                                               UiLanguage language);

[[nodiscard]] DownloadCounts download_counts(const std::vector<DownloadRow>& rows);

// The Ready step's runtimes line: what is ready, what still downloads, what didn't download.
[[nodiscard]] std::string first_run_ready_text(const std::vector<DownloadRow>& rows, UiLanguage language,
                                               bool downloads_skipped);

// The Runtimes step's line once the downloads started: how many are ready while some still
// run, then the Ready step's runtimes line.
[[nodiscard]] std::string first_run_progress_text(const std::vector<DownloadRow>& rows, UiLanguage language);

// The texts in order with `separator` between each two.
[[nodiscard]] std::string join_with(const std::vector<std::string>& texts, std::string_view separator);

}  // namespace zephrakon::window

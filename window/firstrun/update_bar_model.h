#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "client/update_status.h"
#include "window/shell/ui_language.h"
#include "window/worker/snapshot.h"

// What the update bar shows of the service's update status: its mode, its two lines, the
// progress and the remaining time from recent samples; and the Updates card's lines. Pure; the
// samples and the Later choice are the UI thread's.
namespace zephrakon::window {

enum class UpdateBarMode : std::uint8_t { hidden = 0, downloading = 1, ready = 2 };

// The version Later put off and the local day (YYYY-MM-DD) it was pressed on; memory only.
struct LaterChoice {
    std::string version;
    std::string date;
};

struct UpdateBarTexts {
    std::string title;
    std::string detail;
};

struct UpdateCardTexts {
    std::string title;
    std::string detail;
    bool offer_update = false;
};

struct CalendarDate {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
};

struct DownloadSample {
    std::int64_t time = 0;  // steady clock, nanoseconds
    std::uint64_t bytes = 0;
};
using DownloadSamples = std::deque<DownloadSample>;

// Downloading, or ready unless Later put this very version off today; hidden without a version.
[[nodiscard]] UpdateBarMode update_bar_mode(const client::UpdateStatus& status, const std::optional<LaterChoice>& later,
                                            const std::string& today);
[[nodiscard]] UpdateBarTexts update_bar_texts(UpdateBarMode mode, const client::UpdateStatus& status,
                                              std::optional<double> seconds_left, UiLanguage language);
[[nodiscard]] UpdateCardTexts updates_card_texts(const client::UpdateStatus& status, UiLanguage language);
// Updates not offered here, or the failed check's reason; else empty.
[[nodiscard]] std::string update_check_error_text(const client::UpdateStatus& status, UiLanguage language);
// done / size in [0, 1]; 0 without a size.
[[nodiscard]] double update_progress_fraction(const client::UpdateStatus& status);
// Appends, restarting the window when the bytes went back and dropping samples older than 10 s
// (at least two stay).
void add_download_sample(DownloadSamples& samples, std::int64_t time, std::uint64_t bytes);
// Seconds left at the rate over the samples; none with under a second of samples or no growth.
[[nodiscard]] std::optional<double> remaining_download_seconds(const DownloadSamples& samples, std::uint64_t total);
[[nodiscard]] std::string remaining_time_text(double seconds, UiLanguage language);
// MiB rounded half up to one decimal, no unit: "12.5".
[[nodiscard]] std::string megabytes_text(std::uint64_t bytes);
// YYYY-MM-DD.
[[nodiscard]] std::string format_date(const CalendarDate& date);
// The Updates card's status line: "Zephrakon <version> · <when it was last checked>." with the
// last check and today both local.
[[nodiscard]] std::string update_checked_text(const client::UpdateStatus& status, std::string_view version,
                                              const std::optional<CalendarDate>& last_checked,
                                              const CalendarDate& today, UiLanguage language);
// Present and plain https.
[[nodiscard]] bool notes_url_allowed(const std::optional<std::string>& address);

// What the window is doing when Update now is pressed: each of these holds the update back.
struct UpdateNowWindow {
    bool closing = false;            // quitting, or removing the program
    bool worker = false;             // the service worker exists
    bool job_dialog = false;         // a backup or restore question or job dialog shows
    bool settings_question = false;  // the settings window asks something or shows a picker
    bool trash_moving = false;       // a project's folder is still on its way to the Trash
};
// Ignored: nothing happens; wait_for_trash: the window says to try again once the folder is in
// the Trash; start: the update run may start with the status's package.
enum class UpdateNowStep : std::uint8_t { ignored, wait_for_trash, start };
[[nodiscard]] UpdateNowStep update_now_step(const UpdateNowWindow& window, const client::UpdateStatus& status);

}  // namespace zephrakon::window

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "client/update_status.h"
#include "window/shell/ui_language.h"

// What the update bar shows of the service's update status: its mode, its two lines and the
// progress. Pure; the Later choice is the UI thread's.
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

// Downloading, or ready unless Later put this very version off today; hidden without a version.
[[nodiscard]] UpdateBarMode update_bar_mode(const client::UpdateStatus& status, const std::optional<LaterChoice>& later,
                                            const std::string& today);
[[nodiscard]] UpdateBarTexts update_bar_texts(UpdateBarMode mode, const client::UpdateStatus& status,
                                              std::optional<double> seconds_left, UiLanguage language);

// done / size in [0, 1]; 0 without a size.
[[nodiscard]] double update_progress_fraction(const client::UpdateStatus& status);

[[nodiscard]] std::string remaining_time_text(double seconds, UiLanguage language);
// MiB rounded half up to one decimal, no unit: "12.5".
[[nodiscard]] std::string megabytes_text(std::uint64_t bytes);

// Present and plain https.
[[nodiscard]] bool notes_url_allowed(const std::optional<std::string>& address);

}  // namespace zephrakon::window

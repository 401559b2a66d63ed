#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "client/update_status.h"
#include "window/shell/ui_language.h"

// The Updates card's lines of the service's update status. Pure.
namespace zephrakon::window {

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

[[nodiscard]] UpdateCardTexts updates_card_texts(const client::UpdateStatus& status, UiLanguage language);
// Updates not offered here, or the failed check's reason; else empty.
[[nodiscard]] std::string update_check_error_text(const client::UpdateStatus& status, UiLanguage language);

// YYYY-MM-DD.
[[nodiscard]] std::string format_date(const CalendarDate& date);
// The Updates card's status line: "Zephrakon <version> · <when it was last checked>." with the
// last check and today both local.
[[nodiscard]] std::string update_checked_text(const client::UpdateStatus& status, std::string_view version,
                                              const std::optional<CalendarDate>& last_checked,
                                              const CalendarDate& today, UiLanguage language);

}  // namespace zephrakon::window

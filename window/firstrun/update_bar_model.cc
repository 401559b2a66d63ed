/*
 * Decides what the update bar shows and words it, together with the updates card and the line on
 * the last check. The functions keep no state and read no clock: status, date and language come in
 * as arguments, so equal arguments give equal answers. UpdateBar takes its mode from
 * update_bar_mode and hands it back to update_bar_texts, while the card's texts are chosen from
 * the status itself. Versions, sizes, dates and times pass through value_text before they are
 * filled into a sentence.
 */
#include "window/firstrun/update_bar_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/encodings/https_address.h"
#include "core/encodings/text_direction.h"
#include "window/firstrun/download_rows.h"
#include "window/firstrun/updates_card_texts.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {
namespace {

// Values in a right-to-left sentence keep their own reading order.
std::string value_text(std::string text, UiLanguage language)
{
    return is_rtl(language) ? core::force_ltr(text) : text;
}

// The views may point at the caller's temporary strings, which live only until the call's full
// expression ends, so the finished text is returned as a string of its own and no view may be
// kept.
std::string fill(UiLanguage language, UiTextId id, std::initializer_list<std::string_view> arguments)
{
    std::vector<std::string_view> list(arguments);
    return fill_template(ui_text(language, id), ArgumentMarks::none, list);
}

}  // namespace

// The order of the tests counts: without a version there is nothing to name, so even a download
// stays hidden, and a "later" choice holds back only the ready bar, never a download. Dates are
// compared as text, so the stored one and `today` must be written in the same format.
UpdateBarMode update_bar_mode(const client::UpdateStatus& status, const std::optional<LaterChoice>& later,
                              const std::string& today)
{
    if (status.version.empty())
        return UpdateBarMode::hidden;
    if (status.state == client::UpdateState::downloading)
        return UpdateBarMode::downloading;
    if (status.state != client::UpdateState::ready)
        return UpdateBarMode::hidden;
    if (later && later->version == status.version && later->date == today)
        return UpdateBarMode::hidden;
    return UpdateBarMode::ready;
}

// Hidden gives empty texts. `seconds_left` matters only while downloading, where its absence
// selects a sentence without a time.
UpdateBarTexts update_bar_texts(UpdateBarMode mode, const client::UpdateStatus& status,
                                std::optional<double> seconds_left, UiLanguage language)
{
    std::string version = value_text(status.version, language);
    if (mode == UpdateBarMode::downloading) {
        std::string done = value_text(megabytes_text(status.done), language);
        std::string size = value_text(megabytes_text(status.size), language);
        UpdateBarTexts texts{fill(language, UiTextId::downloading_zephrakon, {version}), {}};
        if (seconds_left) {
            std::string left = remaining_time_text(*seconds_left, language);
            texts.detail = fill(language, UiTextId::update_mb_progress_with_time, {done, size, left});
        } else {
            texts.detail = fill(language, UiTextId::update_mb_your_projects_keep_running_no_time, {done, size});
        }
        return texts;
    }
    if (mode == UpdateBarMode::ready) {
        std::string size = value_text(size_text(status.size), language);
        return {fill(language, UiTextId::update_zephrakon_ready, {version}),
                fill(language, UiTextId::downloaded_checked_your_projects_stop, {size})};
    }
    return {};
}

// Takes no "later" choice, so a ready update stays on the card after the bar has been put off. The
// last value is false while downloading and true once the update is ready.
UpdateCardTexts updates_card_texts(const client::UpdateStatus& status, UiLanguage language)
{
    if (status.version.empty())
        return {};
    std::string version = value_text(status.version, language);
    if (status.state == client::UpdateState::downloading) {
        return {fill(language, UiTextId::downloading_zephrakon, {version}),
                fill(language, UiTextId::mb,
                     {value_text(megabytes_text(status.done), language),
                      value_text(megabytes_text(status.size), language)}),
                false};
    }
    if (status.state == client::UpdateState::ready) {
        return {fill(language, UiTextId::update_zephrakon_ready, {version}),
                fill(language, UiTextId::update_version_downloaded_and_checked,
                     {value_text(size_text(status.size), language)}),
                true};
    }
    return {};
}

// Updates being unavailable comes before a failed check, so its text wins when both hold. Empty
// means there is no error to show.
std::string update_check_error_text(const client::UpdateStatus& status, UiLanguage language)
{
    if (!status.available)
        return std::string(ui_text(language, UiTextId::updates_arent_available_computer_yet));
    if (status.state == client::UpdateState::failed)
        return ui_text_format(language, UiTextId::last_check_didnt_work, {status.error});
    return {};
}

double update_progress_fraction(const client::UpdateStatus& status)
{
    // A size of zero would make the division meaningless; the bar then shows an unfilled track.
    // The clamp keeps the fill inside the track if more bytes are reported than the size says.
    if (status.size == 0)
        return 0.0;
    return std::clamp(static_cast<double>(status.done) / static_cast<double>(status.size), 0.0, 1.0);
}

// Gets coarser as the time grows, so the text doesn't jump with every sample. Up to 10 seconds it
// rounds up to whole seconds, then up to the next five: 12.3 gives 5 * ceil(2.46) = 15. From 55 to
// just under 90 it says a minute.
std::string remaining_time_text(double seconds, UiLanguage language)
{
    // Never promises zero seconds while the download still runs.
    double s = std::max(seconds, 1.0);
    if (s < 55) {
        auto n = static_cast<long long>(s <= 10 ? std::ceil(s) : 5 * std::ceil(s / 5));
        return fill(language, UiTextId::about_seconds_left, {std::to_string(n)});
    }
    if (s < 90)
        return std::string(ui_text(language, UiTextId::about_minute_left));
    // Starts at 90 seconds, where 1.5 rounds to 2, so this plural sentence never gets a 1.
    return fill(language, UiTextId::about_minutes_left, {std::to_string(std::llround(s / 60))});
}

std::string megabytes_text(std::uint64_t bytes)
{
    // Adding half of 1048576 rounds to the nearest tenth in whole numbers: 1572864 bytes give
    // 16252928 / 1048576 = 15, so "1.5". The multiplication would wrap only above about 1.8e18
    // bytes. The decimal point is the same in every language.
    std::uint64_t tenths = (bytes * 10 + 524288) / 1048576;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string format_date(const CalendarDate& date)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

namespace {

// Days since 1970-01-01 in the proleptic Gregorian calendar; March starts the year so that a leap
// day is the year's last.
std::int64_t civil_day(const CalendarDate& date)
{
    // January and February count to the year before. For 1970-01-01 that gives year 1969, era 4,
    // of_era 369 and month 10, so of_year is 1532 / 5 = 306, of_cycle is 135080, and 584388 +
    // 135080 - 719468 = 0.
    std::int64_t year = date.year - (date.month <= 2 ? 1 : 0);
    // Division truncates towards zero, so negative years are shifted first to land in the era
    // below.
    std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    std::int64_t of_era = year - era * 400;
    std::int64_t month = date.month > 2 ? date.month - 3 : date.month + 9;
    std::int64_t of_year = (153 * month + 2) / 5 + date.day - 1;
    std::int64_t of_cycle = of_era * 365 + of_era / 4 - of_era / 100 + of_year;
    return era * 146097 + of_cycle - 719468;
}

std::string clock_text(const CalendarDate& date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", date.hour, date.minute);
    return text;
}

}  // namespace

// A check in progress hides the time of the last one.
std::string update_checked_text(const client::UpdateStatus& status, std::string_view version,
                                const std::optional<CalendarDate>& last_checked, const CalendarDate& today,
                                UiLanguage language)
{
    std::string phrase;
    if (status.state == client::UpdateState::checking) {
        phrase = ui_text(language, UiTextId::checking_now);
    } else if (!last_checked) {
        phrase = ui_text(language, UiTextId::not_checked_yet);
    } else {
        // Counts calendar days, not 24-hour spans: a check at 23:50 reads as yesterday twenty
        // minutes later. A date in the future, as after the clock was set back, gives a negative
        // count and falls to the plain date.
        auto days = civil_day(today) - civil_day(*last_checked);
        if (days == 0)
            phrase = fill(language, UiTextId::checked_today_at, {value_text(clock_text(*last_checked), language)});
        else if (days == 1)
            phrase = fill(language, UiTextId::checked_yesterday_at, {value_text(clock_text(*last_checked), language)});
        else
            phrase = fill(language, UiTextId::checked, {value_text(format_date(*last_checked), language)});
    }
    return fill(language, UiTextId::zephrakon, {value_text(std::string(version), language), phrase});
}

// No address counts as not allowed.
bool notes_url_allowed(const std::optional<std::string>& address)
{
    return address && core::is_plain_https_url(*address);
}

}  // namespace zephrakon::window

// What the update bar shows of an update status.
#include "window/firstrun/update_bar_model.h"

#include <gtest/gtest.h>

#include "window/firstrun/download_samples.h"
#include "window/firstrun/update_now_step.h"
#include "window/firstrun/updates_card_texts.h"

namespace zephrakon::window {
namespace {

// The size is 50 times 1048576 bytes and a quarter of it is done, which gives the 12.5 of 50.0 MB
// and the fraction 0.25 that the text test expects. The file stays unset, so a test that needs a
// package has to add it.
client::UpdateStatus status_of(client::UpdateState state, const char* version)
{
    client::UpdateStatus status;
    status.state = state;
    status.version = version;
    status.size = 52428800;
    status.done = 13107200;
    return status;
}

TEST(UpdateBarModelTest, LaterPutsOffOneVersionForOneDay)
{
    // The choice holds a version and a day, and both have to match for the bar to stay away: the
    // next day or version 2.0.1 brings it back.
    const std::optional<LaterChoice> later = LaterChoice{"2.0.0", "2026-12-27"};
    EXPECT_EQ(update_bar_mode(status_of(client::UpdateState::ready, "2.0.0"), later, "2026-12-27"),
              UpdateBarMode::hidden);
    EXPECT_EQ(update_bar_mode(status_of(client::UpdateState::ready, "2.0.0"), later, "2026-12-28"),
              UpdateBarMode::ready);
    EXPECT_EQ(update_bar_mode(status_of(client::UpdateState::ready, "2.0.1"), later, "2026-12-27"),
              UpdateBarMode::ready);
    // Putting off concerns only the ready bar; a download of the same version on the same day
    // still shows.
    EXPECT_EQ(update_bar_mode(status_of(client::UpdateState::downloading, "2.0.0"), later, "2026-12-27"),
              UpdateBarMode::downloading);
    // A download whose version isn't known yet has nothing to name in the title, so the bar stays
    // hidden.
    EXPECT_EQ(update_bar_mode(status_of(client::UpdateState::downloading, ""), std::nullopt, "2026-12-27"),
              UpdateBarMode::hidden);
    EXPECT_EQ(update_bar_mode(status_of(client::UpdateState::checking, "2.0.0"), std::nullopt, "2026-12-27"),
              UpdateBarMode::hidden);
}

TEST(UpdateBarModelTest, RemainingTime)
{
    struct Row {
        double seconds;
        const char* expected;
    };
    // Up to ten seconds the text counts single seconds and never says 0; above that it goes up to
    // the next five, so 10.1 gives 15. From 55 it says a minute, and from 90 it rounds to whole
    // minutes with halves going up: 150 seconds are 2.5 minutes and give 3.
    const Row rows[] = {{0.2, "about 1 seconds left"},   {10.0, "about 10 seconds left"},
                        {10.1, "about 15 seconds left"}, {54.9, "about 55 seconds left"},
                        {55, "about a minute left"},     {89.9, "about a minute left"},
                        {90, "about 2 minutes left"},    {150, "about 3 minutes left"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.seconds);
        EXPECT_EQ(remaining_time_text(row.seconds, UiLanguage::english), row.expected);
    }
    EXPECT_EQ(megabytes_text(0), "0.0");
    EXPECT_EQ(megabytes_text(1048576), "1.0");
    // 1101005 bytes are just over 1.05 MB and round up to 1.1; one byte less than a megabyte gives
    // 1.0, so the value is rounded and not cut off.
    EXPECT_EQ(megabytes_text(1101005), "1.1");
    EXPECT_EQ(megabytes_text(1048575), "1.0");
}

// A sample is a time in nanoseconds and the bytes done by then. The estimate divides the bytes
// still to come by the speed over the samples kept.
TEST(UpdateBarModelTest, SamplesGiveTheEstimate)
{
    DownloadSamples samples;
    add_download_sample(samples, 0, 0);
    add_download_sample(samples, 900'000'000, 1000);
    // 0.9 seconds of samples are too short a stretch for an estimate.
    EXPECT_FALSE(remaining_download_seconds(samples, 10000));
    add_download_sample(samples, 2'000'000'000, 2000);
    // 2000 bytes in 2 seconds make 1000 a second, and the 8000 still missing take 8 seconds.
    EXPECT_DOUBLE_EQ(*remaining_download_seconds(samples, 10000), 8.0);
    EXPECT_DOUBLE_EQ(*remaining_download_seconds(samples, 2000), 0.0);
    // The byte count falls from 2000 to 500, which means a new download, so the old samples go and
    // only this one stays.
    add_download_sample(samples, 3'000'000'000, 500);
    EXPECT_EQ(samples.size(), 1u);
    // This comes 17 seconds after the sample before it, which is too old to count and is dropped;
    // the next call leaves the two at 20 and 21 seconds.
    add_download_sample(samples, 20'000'000'000, 600);
    add_download_sample(samples, 21'000'000'000, 600);
    EXPECT_EQ(samples.size(), 2u);
    // Both samples left hold 600 bytes, a speed of zero, which can't be turned into a remaining
    // time.
    EXPECT_FALSE(remaining_download_seconds(samples, 1000));
}

TEST(UpdateBarModelTest, BarAndCardTexts)
{
    // The 12 seconds passed in come out as 15 through the same rounding as in the test of the
    // remaining time.
    UpdateBarTexts downloading = update_bar_texts(
        UpdateBarMode::downloading, status_of(client::UpdateState::downloading, "2.0.0"), 12.0, UiLanguage::english);
    EXPECT_EQ(downloading.title, "Downloading Zephrakon 2.0.0");
    EXPECT_EQ(downloading.detail, "12.5 of 50.0 MB · about 15 seconds left. Your projects keep running.");
    // Without an estimate the separator goes too, not only the time.
    EXPECT_EQ(update_bar_texts(UpdateBarMode::downloading, status_of(client::UpdateState::downloading, "2.0.0"),
                               std::nullopt, UiLanguage::english)
                  .detail,
              "12.5 of 50.0 MB. Your projects keep running.");
    UpdateBarTexts ready = update_bar_texts(UpdateBarMode::ready, status_of(client::UpdateState::ready, "2.0.0"),
                                            std::nullopt, UiLanguage::arabic);
    // The name and the version each stand between U+202A and U+202C, which keep them left to right
    // inside the Arabic sentence.
    EXPECT_EQ(ready.title, "\u202AZephrakon\u202C \u202A2.0.0\u202C جاهز");
    // The mode decides, not the status: a hidden bar has no title even with a package ready.
    EXPECT_TRUE(update_bar_texts(UpdateBarMode::hidden, status_of(client::UpdateState::ready, "2.0.0"), 3.0,
                                 UiLanguage::english)
                    .title.empty());
    UpdateCardTexts card = updates_card_texts(status_of(client::UpdateState::ready, "2.0.0"), UiLanguage::english);
    // The card gives whole megabytes where the bar gives one decimal.
    EXPECT_EQ(card.detail, "50 MB · downloaded and checked against the signed list");
    EXPECT_TRUE(card.offer_update);
    client::UpdateStatus unavailable;
    unavailable.available = false;
    EXPECT_EQ(update_check_error_text(unavailable, UiLanguage::english),
              "Updates aren't available on this computer yet.");
    EXPECT_EQ(format_date({2026, 3, 7, 0, 0}), "2026-03-07");
    EXPECT_DOUBLE_EQ(update_progress_fraction(status_of(client::UpdateState::downloading, "2.0.0")), 0.25);
    EXPECT_FALSE(notes_url_allowed(std::nullopt));
    EXPECT_TRUE(notes_url_allowed(std::string("https://zephrakon.test/notes")));
}

// The card's status line says when the last check was, against the local day.
TEST(UpdateBarModelTest, TheCheckedLineNamesTheDayOfTheLastCheck)
{
    // 2028 is a leap year, so the day before 1 March is 29 February, and yesterday can't be found
    // by taking one from the day number.
    const CalendarDate today{2028, 3, 1, 9, 30};
    // The calendar day counts, not the hours passed: 23:59 is less than ten hours before 09:30 and
    // is still yesterday. A time in the future is given as a date, and a running check hides the
    // last time even when there is one.
    const struct {
        const char* name;
        client::UpdateState state;
        std::optional<CalendarDate> last;
        UiLanguage language;
        const char* line;
    } rows[] = {
        {"today", client::UpdateState::idle, CalendarDate{2028, 3, 1, 7, 5}, UiLanguage::english,
         "Zephrakon 1.2.0 \u00b7 checked today at 07:05."},
        {"yesterday across a leap day", client::UpdateState::idle, CalendarDate{2028, 2, 29, 23, 59},
         UiLanguage::english, "Zephrakon 1.2.0 \u00b7 checked yesterday at 23:59."},
        {"two days ago", client::UpdateState::ready, CalendarDate{2028, 2, 28, 12, 0}, UiLanguage::english,
         "Zephrakon 1.2.0 \u00b7 checked on 2028-02-28."},
        {"a check in the future", client::UpdateState::idle, CalendarDate{2028, 3, 2, 8, 0}, UiLanguage::english,
         "Zephrakon 1.2.0 \u00b7 checked on 2028-03-02."},
        {"checking", client::UpdateState::checking, CalendarDate{2028, 3, 1, 7, 5}, UiLanguage::english,
         "Zephrakon 1.2.0 \u00b7 checking now."},
        {"never", client::UpdateState::idle, std::nullopt, UiLanguage::english,
         "Zephrakon 1.2.0 \u00b7 not checked yet."},
        {"Arabic keeps the version and time left to right", client::UpdateState::idle, CalendarDate{2028, 3, 1, 7, 5},
         UiLanguage::arabic,
         "\u202AZephrakon\u202C \u202A1.2.0\u202C \u00b7 \u0641\u064f\u062d\u0635 \u0627\u0644\u064a\u0648\u0645 "
         "\u0627\u0644\u0633\u0627\u0639\u0629 \u202A07:05\u202C."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The status gets no version here; the 1.2.0 in the line comes from the argument.
        client::UpdateStatus status;
        status.state = row.state;
        EXPECT_EQ(update_checked_text(status, "1.2.0", row.last, today, row.language), row.line);
    }
}

// Update now starts the run only with a ready package and nothing else under way; a folder still
// on its way to the Trash is told, everything else that holds it back passes in silence.
TEST(UpdateBarModelTest, UpdateNowWaitsForWhatTheWindowIsDoing)
{
    client::UpdateStatus ready = status_of(client::UpdateState::ready, "2.0.0");
    ready.file = "/home/u/.cache/zephrakon/Zephrakon-2.0.0-x64.zpk";
    // The state is still ready, so this shows that the state alone doesn't start the run without a
    // file.
    client::UpdateStatus no_file = ready;
    no_file.file.clear();
    struct Row {
        const char* name;
        // Changes only what the row is about; a lambda that captures nothing converts to this
        // plain function pointer.
        void (*arrange)(UpdateNowWindow&);
        const client::UpdateStatus* status;
        UpdateNowStep step;
    };
    // Waiting for the Trash is the answer only when nothing else stands in the way: with a dialog
    // open or no package as well, the press is ignored.
    const Row rows[] = {
        {"nothing under way", [](UpdateNowWindow&) {}, &ready, UpdateNowStep::start},
        {"closing", [](UpdateNowWindow& w) { w.closing = true; }, &ready, UpdateNowStep::ignored},
        {"no worker", [](UpdateNowWindow& w) { w.worker = false; }, &ready, UpdateNowStep::ignored},
        {"backup or restore dialog", [](UpdateNowWindow& w) { w.job_dialog = true; }, &ready, UpdateNowStep::ignored},
        {"settings question", [](UpdateNowWindow& w) { w.settings_question = true; }, &ready, UpdateNowStep::ignored},
        {"folder on its way to the Trash", [](UpdateNowWindow& w) { w.trash_moving = true; }, &ready,
         UpdateNowStep::wait_for_trash},
        {"Trash move and a dialog", [](UpdateNowWindow& w) { w.trash_moving = w.job_dialog = true; }, &ready,
         UpdateNowStep::ignored},
        {"no package file", [](UpdateNowWindow&) {}, &no_file, UpdateNowStep::ignored},
        {"Trash move but nothing ready", [](UpdateNowWindow& w) { w.trash_moving = true; }, &no_file,
         UpdateNowStep::ignored},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UpdateNowWindow window;
        // Set before the row's own change, because the "no worker" row has to be able to clear it
        // again.
        window.worker = true;
        row.arrange(window);
        EXPECT_EQ(update_now_step(window, *row.status), row.step);
    }
    EXPECT_EQ(update_now_step({false, true, false, false, false}, status_of(client::UpdateState::downloading, "2.0.0")),
              UpdateNowStep::ignored);
}

}  // namespace
}  // namespace zephrakon::window

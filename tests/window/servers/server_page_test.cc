// The flows every server page shares, over a page that only records: F5 and a reconnected
// service read again only when nothing waits; the leave question saves, drops or stays and a
// Save goes on only once the service took the changes; a line's text the page set itself is
// not taken for typing.
#include "window/servers/server_page.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/window/servers/fake_edit_line.h"
#include "tests/window/settings/fake_settings_host.h"

namespace zephrakon::window {
namespace {

// A line's control that reports a change while its text is set, as the toolkit does.
struct EchoingLine final : test::FakeEditLine {
    // Empty until a test sets it, so text put into the line before then reports nothing.
    std::function<void()> changed;
    void set_text(std::string_view text) override
    {
        // The base takes the text before the report goes out, so a handler that reads the line
        // during the callback finds the new text.
        FakeEditLine::set_text(text);
        if (changed)
            changed();
    }
};

// The one id that line_of() knows; the typing test uses LineId + 1 as the id of a line the page
// doesn't have.
constexpr std::int32_t LineId = 7000;

class RecordingPage final : public ServerPage {
public:
    RecordingPage(SettingsHost& host, LeaveQuestion ask)
        : ServerPage(host, 3, UiTextId::ports_https, "test/card/", std::move(ask))
    {
    }

    void paint_texts(window::Canvas&) override { }
    void command(const SettingsItem&) override { }
    // Only counts the call and leaves the changes waiting, as a request still on its way would; a
    // test ends the save itself through finish_save().
    bool save() override
    {
        ++saves;
        return save_goes;
    }
    void discard() override { changes = false; }
    // Plays the service's answer to a save. The changes are cleared before save_done(), so what
    // was held back goes on from a page with nothing left to save; a refusal keeps them and
    // reports through save_refused().
    void finish_save(bool taken)
    {
        if (taken) {
            changes = false;
            save_done();
        } else {
            save_refused();
        }
    }
    // Opens ask_before() to the tests for the one case may_leave() doesn't cover: showing another
    // series on the same page. False means the switch has to wait or was called off.
    [[nodiscard]] bool ask_about_other(const std::string& series) { return ask_before(AfterSave::show_other, series); }

    bool changes = false;
    bool is_loaded = false;
    bool is_busy = false;
    bool save_goes = true;
    int saves = 0;
    int reads = 0;
    int drops = 0;
    int lefts = 0;
    std::vector<std::string> shown_others;
    std::vector<std::string> typed;
    std::unique_ptr<EditBox> line;

protected:
    std::int32_t arrange(const PageArea& area) override { return area.top; }
    void place_items() override { }
    void paint_controls(window::Canvas&) override { }
    bool read_snapshot(const Snapshot&) override { return false; }
    [[nodiscard]] bool loaded() const override { return is_loaded; }
    [[nodiscard]] bool busy() const override { return is_busy; }
    void read_again() override { ++reads; }
    void drop_lines() override { ++drops; }
    void on_left() override { ++lefts; }
    [[nodiscard]] bool has_changes() const override { return changes; }
    [[nodiscard]] std::string leave_question() const override { return "Save?"; }
    void show_other(const std::string& target) override { shown_others.push_back(target); }
    // Null for an id that isn't the page's, which on_edit_change() has to cope with.
    [[nodiscard]] EditBox* line_of(std::int32_t control_id) const override
    {
        return control_id == LineId ? line.get() : nullptr;
    }
    // Keeps the text as it was at the time of the call, so a test sees both how often typing was
    // reported and what it was.
    void line_changed(std::int32_t, const EditBox& box) override { typed.push_back(box.text()); }
};

// The page holds on to the host and its question callback captures this, so the host is declared
// first and a fixture has to stay where it was built. The callback reads the answer only when
// asked, so a test may set it after the page exists.
struct Fixture {
    test::FakeSettingsHost host;
    LeaveAnswer answer = LeaveAnswer::cancel;
    std::vector<std::string> questions;
    RecordingPage page{host, [this](const std::string& question) {
                           questions.push_back(question);
                           return answer;
                       }};
};

TEST(ServerPage, ReadsAgainOnlyWhenNothingWaits)
{
    struct Row {
        const char* name;
        bool changes;
        bool busy;
        bool loaded;
        bool shown;
        int f5_reads;
        int reconnect_reads;
    };
    // F5 and a reconnect are held back by different things. Waiting changes stop F5 (0 reads) but
    // not a reconnect of a page with nothing loaded (1 read); a request that is out stops both; a
    // page that isn't shown still obeys F5 but lets a reconnect pass.
    const Row rows[] = {
        {"idle and loaded", false, false, true, true, 1, 0},
        {"idle, nothing yet", false, false, false, true, 1, 1},
        {"changes wait", true, false, false, true, 0, 1},
        {"a request is out", false, true, false, true, 0, 0},
        {"another page is shown", false, false, false, false, 1, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture fixture;
        fixture.page.changes = row.changes;
        fixture.page.is_busy = row.busy;
        fixture.page.is_loaded = row.loaded;
        fixture.host.page = row.shown ? fixture.page.number() : 1;
        fixture.page.reload();
        EXPECT_EQ(fixture.page.reads, row.f5_reads);
        // Starts the count afresh, so the reads below come from snapshots alone and not from the
        // F5 above.
        fixture.page.reads = 0;
        // An ordinary snapshot must not cause a read, even in the rows where nothing is loaded;
        // only the reconnect flag of the next call may.
        fixture.page.on_snapshot({}, false);
        EXPECT_EQ(fixture.page.reads, 0);
        fixture.page.on_snapshot({}, true);
        EXPECT_EQ(fixture.page.reads, row.reconnect_reads);
    }
}

TEST(ServerPage, TheLeaveQuestionSavesDropsOrStays)
{
    struct Row {
        const char* name;
        bool changes;
        LeaveAnswer answer;
        bool leaves;
        std::size_t questions;
        int saves;
        bool changes_after;
    };
    // In the save row the leave is refused although the save started: saves is 1 and the changes
    // still wait, because no answer has come yet.
    const Row rows[] = {
        {"nothing waits", false, LeaveAnswer::cancel, true, 0, 0, false},
        {"cancel", true, LeaveAnswer::cancel, false, 1, 0, true},
        {"don't save", true, LeaveAnswer::dont_save, true, 1, 0, false},
        {"save holds the leave back", true, LeaveAnswer::save, false, 1, 1, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture fixture;
        fixture.page.changes = row.changes;
        fixture.answer = row.answer;
        EXPECT_EQ(fixture.page.may_leave(LeaveReason::switch_page), row.leaves);
        EXPECT_EQ(fixture.questions.size(), row.questions);
        EXPECT_EQ(fixture.page.saves, row.saves);
        EXPECT_EQ(fixture.page.changes, row.changes_after);
        // Only a page that is left puts its lines away.
        EXPECT_EQ(fixture.page.drops, row.leaves ? 1 : 0);
        EXPECT_EQ(fixture.page.lefts, row.leaves ? 1 : 0);
        // The host's modal flag has to be down again after each answer, or the next leave would be
        // refused without a question.
        EXPECT_FALSE(fixture.host.modal);
    }
}

TEST(ServerPage, NoQuestionWhileAnotherIsOpenOrASaveIsOut)
{
    for (bool modal : {true, false}) {
        SCOPED_TRACE(modal ? "a question is open" : "a save is out");
        Fixture fixture;
        fixture.page.changes = true;
        fixture.host.modal = modal;
        // Exactly one of the two obstacles is up in each round, so each is shown to be enough by
        // itself.
        fixture.page.is_busy = !modal;
        EXPECT_FALSE(fixture.page.may_leave(LeaveReason::close_window));
        EXPECT_TRUE(fixture.questions.empty());
    }
}

// A Save in the question goes on to what was asked for once the service took the changes: the
// page asked for when the question was, closing the window, or the other series; a refused save
// stays, and a later save goes nowhere.
TEST(ServerPage, ASaveGoesOnOnlyOnceTheServiceTookIt)
{
    struct Row {
        const char* name;
        LeaveReason reason;
        bool other_series;
    };
    const Row rows[] = {
        {"switch", LeaveReason::switch_page, false},
        {"close", LeaveReason::close_window, false},
        {"other series", LeaveReason::switch_page, true},
    };
    for (const auto& row : rows) {
        for (bool taken : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (taken ? ", taken" : ", refused"));
            Fixture fixture;
            fixture.page.changes = true;
            fixture.answer = LeaveAnswer::save;
            fixture.host.requested = 4;
            if (row.other_series)
                EXPECT_FALSE(fixture.page.ask_about_other("11.4"));
            else
                EXPECT_FALSE(fixture.page.may_leave(row.reason));
            // The request moves from 4 to 6 while the save is out; opening page 4 afterwards shows
            // that the target was kept from the time of the question.
            fixture.host.requested = 6;
            fixture.page.finish_save(taken);
            bool opened = taken && !row.other_series && row.reason == LeaveReason::switch_page;
            bool closed = taken && row.reason == LeaveReason::close_window;
            EXPECT_EQ(fixture.host.opened_pages, opened ? std::vector<std::uint8_t>{4} : std::vector<std::uint8_t>{});
            EXPECT_EQ(fixture.host.closes_after_save, closed ? 1 : 0);
            EXPECT_EQ(fixture.page.shown_others,
                      taken && row.other_series ? std::vector<std::string>{"11.4"} : std::vector<std::string>{});
            // A second successful save must find no target left: the total stays 1 after a save
            // that was taken and 0 after one that was refused.
            fixture.page.finish_save(true);
            EXPECT_EQ(fixture.host.opened_pages.size() + fixture.page.shown_others.size() +
                          static_cast<std::size_t>(fixture.host.closes_after_save),
                      taken ? 1u : 0u);
        }
    }
}

TEST(ServerPage, TheUsersTypingReachesThePageButItsOwnTextDoesNot)
{
    Fixture fixture;
    fixture.page.line = std::make_unique<EditBox>();
    auto control = std::make_unique<EchoingLine>();
    auto* echo = control.get();
    fixture.page.line->attach(std::move(control), LineId, {}, false, nullptr);
    // Hooked up only after attach(), so the reports counted here start with the set_text() below.
    echo->changed = [&] { fixture.page.on_edit_change(LineId); };
    fixture.page.line->set_text("from the service");
    EXPECT_TRUE(fixture.page.typed.empty());
    // Writing the value directly goes round set_text() and so reports nothing by itself; the call
    // below stands for the toolkit's report of a keystroke.
    echo->value = "typed";
    fixture.page.on_edit_change(LineId);
    fixture.page.on_edit_change(LineId + 1);
    EXPECT_EQ(fixture.page.typed, std::vector<std::string>{"typed"});
    // Destroying the window puts the lines away without counting as leaving the page, so on_left()
    // isn't called.
    fixture.page.on_destroy();
    EXPECT_EQ(fixture.page.drops, 1);
    EXPECT_EQ(fixture.page.lefts, 0);
}

}  // namespace
}  // namespace zephrakon::window

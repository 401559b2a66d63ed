// The first-run page's flow against a stand-in window: when it opens, what each item does, the
// keyboard focus and how the service's answers move it on.
#include "window/firstrun/first_run_page.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "tests/window/shell/fake_text_measure.h"
#include "window/firstrun/first_run_layout.h"

namespace zephrakon::window {
namespace {

using nlohmann::json;

// Drives the first-run page by clicks, keys and service answers, with a host that only records and
// replies. FakeHost turns most requests into short strings in calls, so a test can check what the
// page asked for and in which order. The fixture builds the page over host_ and snapshot_; a test
// edits the snapshot, then calls check or apply_results to let the page act on it. lay_out stores
// the geometry that focus scrolling and hit tests read, so it has to run again after a change
// whose new positions are checked.
class FakeHost final : public FirstRunHost {
public:
    bool is_connected = true;
    bool is_modal = false;
    int choice = 0;
    std::vector<std::string> calls;
    // Both methods that return a request id count this up first, so the first id is 1, no two
    // requests share one, and 0 is left to mean that nothing is pending.
    std::uint64_t last_request = 0;
    // An engaged empty string by default. nullopt is a different case, a picker that couldn't
    // open, and the page answers it with a notice.
    std::optional<std::string> picked = std::string();
    std::optional<std::string> save_error;
    TrustOutcome trust{true, false, "", "Chromium, Firefox"};
    std::vector<std::string> notices;

    bool connected() const override { return is_connected; }
    bool has_worker() const override { return true; }
    UiLanguage language() const override { return UiLanguage::english; }
    bool modal() const override { return is_modal; }
    int language_choice() const override { return choice; }
    void load_runtime_list(bool refresh) override { calls.push_back(refresh ? "list refresh" : "list"); }
    // Keeps the label and the names in the order given but drops the versions, so comparing the
    // call checks the order and not which version was asked for.
    void install_runtimes(std::string_view label, const std::vector<RuntimeRequest>& requests) override
    {
        std::string call = "install " + std::string(label);
        for (const RuntimeRequest& request : requests)
            call += " " + request.name;
        calls.push_back(call);
    }
    std::uint64_t web_settings(std::string_view label) override
    {
        calls.push_back("web " + std::string(label));
        return ++last_request;
    }
    void cancel_job(std::int64_t id) override { calls.push_back("cancel " + std::to_string(id)); }
    std::uint64_t change_projects_folder(const std::string& folder) override
    {
        calls.push_back("folder " + folder);
        return ++last_request;
    }
    void choose_language(int language) override { calls.push_back("language " + std::to_string(language)); }
    // Leaves no entry in calls; a pick shows only through the folder request or the notice that
    // follows it.
    std::optional<std::string> pick_folder(std::string_view, const std::string&) override { return picked; }
    void show_notice(const std::string& text, bool) override { notices.push_back(text); }
    std::optional<std::string> save_first_run_done() override
    {
        calls.push_back("save");
        return save_error;
    }
    void open_wizard() override { calls.push_back("wizard"); }
    void add_existing_folder() override { calls.push_back("add folder"); }
    void post_trust() override { calls.push_back("post trust"); }
    TrustOutcome trust_ca(const std::vector<std::uint8_t>&) override
    {
        calls.push_back("trust");
        return trust;
    }
    void repaint() override { }
};

class FirstRunPageTest : public ::testing::Test {
protected:
    // Lays the page out from its present state and the snapshot's downloads, then lets keep_focus
    // move the focus off a control that the new layout no longer has. The layout must be stored
    // first for that.
    void lay_out(std::int32_t height = 700)
    {
        FirstRunFrame frame{900, height, 96, 0};
        page_.state().layout = first_run_layout(page_, page_.download_states(), frame, fonts_, measure_);
        page_.keep_focus();
    }
    // Only edits the snapshot: the page notices nothing until the next check or apply_results.
    void connect()
    {
        snapshot_.state = ConnectionState::connected;
        snapshot_.projects_ok = true;
        snapshot_.installed_runtimes_loaded = true;
    }
    // Delivers one list answer and takes it out of the snapshot again, so a later apply_results in
    // the same test doesn't read it twice. python has no size on purpose; the footer's total has
    // to cope with that.
    void answer_list()
    {
        snapshot_.runtime_list = json{{"list", json::object()},
                                      {"available",
                                       {{{"name", "php"}, {"version", "8.5.2"}, {"size", 30000000}},
                                        {{"name", "nginx"}, {"version", "1.27.3"}, {"size", 2000000}},
                                        {{"name", "python"}, {"version", "3.13.1"}}}}};
        page_.apply_results(snapshot_);
        snapshot_.runtime_list.reset();
    }

    FakeHost host_;
    Snapshot snapshot_;
    // Declared after host_ and snapshot_ because members are built in that order and the page is
    // constructed from both.
    FirstRunPage page_{host_, snapshot_};
    UiFonts fonts_;
    test::FakeTextMeasure measure_;
};

TEST_F(FirstRunPageTest, OpensOnceForANewUserAfterTheServiceAnswered)
{
    // Nothing has answered yet, so the page must leave the question open instead of settling on
    // closed; the same call after connect() then opens it.
    page_.check(false, false, false);
    EXPECT_FALSE(page_.state().decided);
    connect();
    // A runtime listed without a version counts as not installed, so this user is still new.
    snapshot_.installed_runtimes = {{"php", {}}};
    page_.check(false, false, false);
    EXPECT_TRUE(page_.open());
    page_.click({FirstRunItem::skip, -1});
    EXPECT_FALSE(page_.open());
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"save"}));
    // The snapshot still describes a new user, yet the decision was made once and the page stays
    // closed.
    page_.check(false, false, false);
    EXPECT_FALSE(page_.open());
}

TEST_F(FirstRunPageTest, InstalledRuntimeOrDoneKeepsItClosedUnlessForced)
{
    connect();
    snapshot_.installed_runtimes = {{"nginx", {"1.27.3"}}};
    page_.check(false, false, false);
    // Decided and closed are separate facts: the answer was read and turned the page down for
    // good.
    EXPECT_TRUE(page_.state().decided);
    EXPECT_FALSE(page_.open());

    // An untouched snapshot, as before the service has answered. The forced page doesn't wait for
    // it.
    Snapshot before_any_answer;
    FirstRunPage forced(host_, before_any_answer);
    forced.check(true, true, false);
    EXPECT_TRUE(forced.open());
}

TEST_F(FirstRunPageTest, ChoosesRuntimesDownloadsAndTrusts)
{
    connect();
    page_.check(false, false, false);
    lay_out();
    // Enter acts as the primary button here: it moves to step 1, which asks for the list by
    // itself.
    page_.key(FirstRunKey::enter, 0);
    EXPECT_EQ(page_.state().step, 1);
    EXPECT_EQ(page_.state().list_state, RuntimeListState::loading);
    answer_list();
    ASSERT_EQ(page_.state().list_state, RuntimeListState::shown);
    lay_out();
    // nginx is required: not among the controls, and clicking it does nothing.
    std::vector<FirstRunTarget> controls = page_.controls();
    EXPECT_EQ(controls.front(), (FirstRunTarget{FirstRunItem::runtime, 0}));
    EXPECT_EQ(controls[1], (FirstRunTarget{FirstRunItem::runtime, 1}));
    EXPECT_EQ(controls[2], (FirstRunTarget{FirstRunItem::skip, -1}));
    // Choices run php, python, nginx. The ticks start as true, false, true, so clicking 1 adds
    // python, while clicking 2 hits the required nginx and must not clear it.
    page_.click({FirstRunItem::runtime, 1});
    page_.click({FirstRunItem::runtime, 2});
    EXPECT_EQ(page_.state().ticks, (std::vector<bool>{true, true, true}));
    // php's 30000000 and nginx's 2000000 bytes make 32000000, and divided by 1048576 that is about
    // 30.5, shown as 31. python's unknown size adds nothing.
    EXPECT_EQ(page_.footer_note(), "31 MB to download · kept in your user folder");
    page_.click({FirstRunItem::primary, -1});
    // One press starts the downloads and the certificate request together, without waiting for the
    // first to end. The install names the required nginx first, unlike the order of the choices.
    EXPECT_EQ(host_.calls,
              (std::vector<std::string>{"list", "install _firstrun nginx php python", "web first-run-ca"}));
    EXPECT_EQ(page_.state().ca_state, CaStepState::creating);

    // An answer to a request the page didn't send, and then to its own.
    const auto own = page_.state().ca_request;
    ASSERT_NE(own, 0u);
    // The foreign answer says "yes", so a page that matched by label alone would leave the
    // creating state here and fail the check.
    snapshot_.web_results = {{"first-run-ca", json{{"ca", {{"der", "MIIB"}, {"trusted", "yes"}}}}, "", own + 1}};
    page_.apply_results(snapshot_);
    EXPECT_EQ(page_.state().ca_state, CaStepState::creating);
    // A certificate not trusted yet leads to adding. The page only asks the host to post the trust
    // step; the test plays that later call itself with trust_ca().
    snapshot_.web_results = {{"first-run-ca", json{{"ca", {{"der", "MIIB"}, {"trusted", "no"}}}}, "", own}};
    page_.apply_results(snapshot_);
    EXPECT_EQ(page_.state().ca_state, CaStepState::adding);
    EXPECT_EQ(host_.calls.back(), "post trust");
    // Adding to the browsers' databases asks nothing, so no note explains a No.
    lay_out();
    EXPECT_FALSE(page_.state().layout.https_box.empty());
    EXPECT_TRUE(page_.state().layout.https_note.empty());
    page_.trust_ca();
    EXPECT_EQ(page_.state().ca_state, CaStepState::trusted);
    // After a successful trust the page sends one more web request, and the browsers named in the
    // host's outcome go into the text below.
    EXPECT_EQ(host_.calls.back(), "web first-run-reload");
    EXPECT_EQ(ca_trust_text(page_.state().ca_state, "", page_.state().ca_browsers, UiLanguage::english),
              "Added to Chromium, Firefox. Projects open at https://name.localhost.");

    // On to Ready: "Go to Zephrakon" finishes the setup, so "Skip setup" goes.
    EXPECT_FALSE(page_.state().layout.skip.empty());
    page_.click({FirstRunItem::primary, -1});
    ASSERT_EQ(page_.state().step, 2);
    lay_out();
    EXPECT_TRUE(page_.state().layout.skip.empty());
    EXPECT_FALSE(page_.state().layout.primary.empty());
    const auto ready = page_.controls();
    EXPECT_EQ(std::count(ready.begin(), ready.end(), FirstRunTarget{FirstRunItem::skip, -1}), 0);
}

TEST_F(FirstRunPageTest, DownloadRowsFollowTheJobsAndTheOutcomes)
{
    connect();
    page_.check(false, false, false);
    page_.click({FirstRunItem::primary, -1});
    answer_list();
    page_.click({FirstRunItem::runtime, 1});
    page_.click({FirstRunItem::primary, -1});
    // Job 12 fetches php while python has already failed. Rows run nginx, php, python, so the two
    // show up at 1 and 2.
    snapshot_.downloads = {{12, "php", "8.5.2", "downloading", 100, 400}};
    snapshot_.download_results = {{"python", "failed", "the checksum didn't match"}};
    page_.apply_results(snapshot_);
    lay_out();
    std::vector<DownloadRow> rows = page_.download_states();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].state, DownloadRow::State::downloading);
    EXPECT_EQ(rows[2].status, "Failed: the checksum didn't match");
    // The target carries the row's index, 1, whereas the host must be given the job's id, 12.
    // Mixing up the two would cancel the wrong download.
    EXPECT_EQ(page_.controls().front(), (FirstRunTarget{FirstRunItem::cancel, 1}));
    page_.key(FirstRunKey::next, 0);
    page_.key(FirstRunKey::activate, 0);
    EXPECT_EQ(host_.calls.back(), "cancel 12");
    // The download ends: its Cancel goes and the focus moves on to the next control.
    snapshot_.downloads.clear();
    // No apply_results here: the page reads downloads straight from the snapshot, so a new layout
    // is enough to drop the Cancel button.
    snapshot_.installed_runtimes = {{"php", {"8.5.2"}}};
    lay_out();
    EXPECT_EQ(page_.state().focus, (FirstRunTarget{FirstRunItem::skip, -1}));
}

TEST_F(FirstRunPageTest, FailedListOffersTryAgainAndSkipForNow)
{
    connect();
    page_.check(false, false, false);
    page_.click({FirstRunItem::primary, -1});
    // Unlike the one in answer_list, this reply has no "list" entry, and it stays in the snapshot
    // for all three calls. The first makes the page ask for a refresh, the second must keep
    // waiting because the refresh hasn't been answered, and the third, with the refreshed flag
    // set, gives up.
    snapshot_.runtime_list = json{{"available", json::array()}};
    page_.apply_results(snapshot_);
    EXPECT_EQ(host_.calls.back(), "list refresh");
    page_.apply_results(snapshot_);
    EXPECT_EQ(page_.state().list_state, RuntimeListState::loading);
    snapshot_.runtime_list_refreshed = true;
    page_.apply_results(snapshot_);
    EXPECT_EQ(page_.state().list_state, RuntimeListState::failed);
    EXPECT_EQ(page_.state().list_error, "no list");
    lay_out();
    EXPECT_EQ(page_.state().layout.primary_text, UiTextId::skip_now);
    EXPECT_FALSE(page_.state().layout.retry.empty());
    // With the list failed the primary button skips the downloads. No certificate request has gone
    // out on this path, so step 2 asks for the certificate's status.
    page_.click({FirstRunItem::primary, -1});
    EXPECT_EQ(page_.state().step, 2);
    EXPECT_EQ(host_.calls.back(), "web first-run-ca-status");
}

TEST_F(FirstRunPageTest, ProjectsFolderChangeWaitsForItsOwnResult)
{
    connect();
    snapshot_.projects_dir = "/home/u/Zephrakon";
    page_.check(false, false, false);
    // The item belongs to step 1 only; on the language step the click changes nothing. On step 1
    // it works even while the list is still loading.
    page_.click({FirstRunItem::without, -1});
    EXPECT_EQ(page_.state().step, 0);
    page_.click({FirstRunItem::primary, -1});
    page_.click({FirstRunItem::without, -1});
    EXPECT_EQ(page_.state().step, 2);
    host_.picked = "/home/u/Sites";
    page_.click({FirstRunItem::change, -1});
    const std::uint64_t request = page_.state().folders_request;
    ASSERT_NE(request, 0u);
    EXPECT_EQ(host_.calls.back(), "folder /home/u/Sites");
    // The picked folder is shown at once, before the service confirms it.
    EXPECT_EQ(page_.folder_text(), "/home/u/Sites");
    const auto calls = host_.calls.size();
    // While a change is pending, another click sends nothing, so the count of calls stays the
    // same.
    page_.click({FirstRunItem::change, -1});
    EXPECT_EQ(host_.calls.size(), calls);
    // Another sender's change of the folder, answered first, is not this page's.
    snapshot_.method_results.push_back({"folders.set", "", json::object(), "", request + 1});
    snapshot_.method_results.push_back({"folders.set", "", json{{"projects_dir", "/home/u/Sites"}}, "", request});
    page_.apply_results(snapshot_);
    EXPECT_EQ(page_.state().folders_request, 0u);
    EXPECT_EQ(page_.state().projects_folder, "/home/u/Sites");
    // The page takes out its own result and leaves the other in place for whoever sent that
    // request.
    ASSERT_EQ(snapshot_.method_results.size(), 1u);
    EXPECT_EQ(snapshot_.method_results[0].request, request + 1);
    host_.picked = std::nullopt;
    page_.click({FirstRunItem::change, -1});
    EXPECT_EQ(host_.notices, (std::vector<std::string>{"Couldn't open folder picker"}));
}

TEST_F(FirstRunPageTest, LanguageChoiceAndKeys)
{
    connect();
    page_.check(false, false, false);
    lay_out();
    // Makes item 2 the current language, so clicking it asks for nothing. Clicking 3 does, and
    // clicking 1 is refused because a modal is open, which leaves a single call.
    host_.choice = 2;
    page_.click({FirstRunItem::language, 2});
    page_.click({FirstRunItem::language, 3});
    host_.is_modal = true;
    page_.click({FirstRunItem::language, 1});
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"language 3"}));
    std::vector<FirstRunTarget> controls = page_.controls();
    ASSERT_EQ(controls.size(), 6u);  // four languages, Skip setup, Next
    // The refused click still moved the focus to its item.
    EXPECT_EQ(page_.state().focus, (FirstRunTarget{FirstRunItem::language, 1}));
    // With no focus, previous starts from the last control; next from the last one wraps round to
    // the first.
    page_.state().focus = {};
    page_.key(FirstRunKey::previous, 0);
    EXPECT_EQ(page_.state().focus, (FirstRunTarget{FirstRunItem::primary, -1}));
    page_.key(FirstRunKey::next, 0);
    EXPECT_EQ(page_.state().focus, (FirstRunTarget{FirstRunItem::language, 0}));
    host_.save_error = "the disk is full";
    page_.click({FirstRunItem::skip, -1});
    EXPECT_EQ(host_.notices, (std::vector<std::string>{"Couldn't save the setting: the disk is full"}));
}

// On a short window the language list runs under the footer: each Tab brings its item into view
// with a gap of 8, also when the keys come before the next layout; the footer's buttons stay put.
TEST_F(FirstRunPageTest, FocusScrollsItsItemIntoView)
{
    connect();
    page_.check(false, false, false);
    lay_out(380);
    const FirstRunState& state = page_.state();
    // Copies, not references: lay_out overwrites the stored layout, and the expected scroll is
    // worked out from the positions before any scrolling.
    const Rect view = state.layout.view;
    const Rect last_row = state.layout.rows[3];
    ASSERT_GT(last_row.top, view.bottom) << "the last language lies wholly under the footer";
    // From no focus the four presses land on languages 0, 1, 2 and 3, with no layout between them.
    for (int press = 0; press < 4; ++press)
        page_.key(FirstRunKey::next, 0);
    EXPECT_EQ(state.focus, (FirstRunTarget{FirstRunItem::language, 3}));
    EXPECT_EQ(state.scroll, last_row.bottom + 8 - view.bottom);
    lay_out(380);
    EXPECT_EQ(state.layout.rows[3].bottom, view.bottom - 8);
    const std::int32_t scrolled = state.scroll;
    page_.key(FirstRunKey::next, 0);
    lay_out(380);
    EXPECT_EQ(state.focus, (FirstRunTarget{FirstRunItem::skip, -1}));
    EXPECT_EQ(state.scroll, scrolled);
    // The first press goes from Skip to the primary button, the second wraps round to the first
    // language and scrolls back up.
    page_.key(FirstRunKey::next, 0);
    page_.key(FirstRunKey::next, 0);
    lay_out(380);
    EXPECT_EQ(state.focus, (FirstRunTarget{FirstRunItem::language, 0}));
    EXPECT_GE(state.layout.rows[0].top, view.top);
    for (const FirstRunTarget& item : page_.controls()) {
        SCOPED_TRACE(static_cast<int>(item.kind) * 10 + item.index);
        page_.state().focus = item;
        // focus() takes a position in the list of controls, so the target is set first and
        // focus_index() turns it into that position.
        page_.focus(static_cast<std::size_t>(page_.focus_index()));
        lay_out(380);
        const Rect rect = first_run_item_rect(state.layout, item);
        // An item that starts at or below the footer's top is measured against the footer, the
        // others against the scrolling view.
        const Rect& room = rect.top >= state.layout.footer.top ? state.layout.footer : state.layout.view;
        EXPECT_GE(rect.top, room.top);
        EXPECT_LE(rect.bottom, room.bottom);
    }
    // Scrolled to the end of a lower window, the first language comes back down.
    lay_out(300);
    page_.scroll_to(10000);
    lay_out(300);
    ASSERT_LT(state.layout.rows[0].top, state.layout.view.top);
    page_.state().focus = {};
    page_.key(FirstRunKey::next, 0);
    lay_out(300);
    EXPECT_EQ(state.layout.rows[0].top, state.layout.view.top + 8);
}

TEST_F(FirstRunPageTest, LayoutAndHitTest)
{
    connect();
    page_.check(false, false, false);
    lay_out();
    const FirstRunLayout& layout = page_.state().layout;
    ASSERT_EQ(layout.rows.size(), 4u);
    EXPECT_EQ(layout.rail_tabs.size(), 3u);
    EXPECT_EQ(layout.rows[0].left, 48);
    // The footer is 64 high at the window's foot: 700 - 64 = 636.
    EXPECT_EQ(layout.footer, (Rect{0, 636, 900, 700}));
    // The note is too long for the room between the buttons: wrapped and centred in the footer.
    EXPECT_TRUE(layout.footer_note_wraps);
    EXPECT_EQ(layout.footer_note, (Rect{166, 651, 776, 696}));
    EXPECT_EQ(first_run_hit(page_.state(), 60, layout.rows[2].top + 5), (FirstRunTarget{FirstRunItem::language, 2}));
    EXPECT_EQ(first_run_hit(page_.state(), layout.primary.left + 1, layout.primary.top + 1),
              (FirstRunTarget{FirstRunItem::primary, -1}));
    EXPECT_EQ(first_run_hit(page_.state(), 5, 5), FirstRunTarget{});
    // A narrow window puts the footer's buttons in two rows.
    FirstRunFrame narrow{300, 700, 96, 0};
    page_.click({FirstRunItem::primary, -1});
    answer_list();
    // Returned to the test and not stored in the page. Two rows raise the footer from 64 to 104,
    // with the primary button in the upper one.
    FirstRunLayout two_rows = first_run_layout(page_, {}, narrow, fonts_, measure_);
    EXPECT_EQ(two_rows.footer.height(), 104);
    EXPECT_LT(two_rows.primary.top, two_rows.back.top);
}

}  // namespace
}  // namespace zephrakon::window

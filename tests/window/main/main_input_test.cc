// The main window's geometry, hit test, list keys and pending marks, from layouts alone.
#include <gtest/gtest.h>

#include "platform/ui/window_messages.h"
#include "tests/window/shell/fake_text_measure.h"
#include "window/main/focus_order.h"
#include "window/main/list_keys.h"
#include "window/main/list_state.h"
#include "window/main/main_hit_test.h"
#include "window/main/main_layout.h"

namespace zephrakon::window {
namespace {

using window::ProjectInfo;
using window::ProjectState;
using namespace platform;

// The three differ in what their rows carry: alpha has an address, beta has chips but no address,
// gamma has neither, so a case can pick a row that shows or lacks a part.
std::vector<ProjectInfo> three_projects()
{
    std::vector<ProjectInfo> projects(3);
    projects[0].name = "alpha";
    projects[0].address = "https://alpha.localhost";
    projects[0].state = ProjectState::running;
    projects[1].name = "beta";
    projects[1].chips = {"PHP 8.2", "MariaDB 11.4"};
    projects[2].name = "gamma";
    return projects;
}

class MainLayoutTest : public ::testing::Test {
protected:
    // Uses metrics_ as it stands at the call, so a case that changes the width has to call this
    // again to see the effect. A positive scroll moves the rows up by that many pixels.
    std::vector<RowLayout> rows(std::int32_t scroll = 0)
    {
        // Badges are matched to projects by position. Beta's is the only download badge, which the
        // hit test needs to tell a button from a plain label.
        std::vector<RowBadge> badges = {
            {"On", BadgeKind::state}, {"Download 2 runtimes", BadgeKind::download}, {"Off", BadgeKind::state}};
        return layout_rows(metrics_, projects_, {0, 1, 2}, badges, scroll, measure_, fonts_, false);
    }

    // Width and height in pixels, then the DPI. At 96 DPI sizes are unscaled, so the expected
    // numbers below read as base sizes.
    MainMetrics metrics_{1120, 720, 96, 120};
    std::vector<ProjectInfo> projects_ = three_projects();
    test::FakeTextMeasure measure_;
    UiFonts fonts_;
};

TEST_F(MainLayoutTest, Geometry)
{
    // The top bar is measured from the right: 1120 less a margin of 20 gives 1100, then come 32
    // for the settings button, a gap of 12, 120 for the new button, another 12 and 240 for the
    // search box, which ends up at 684.
    EXPECT_EQ(settings_button_rect(metrics_), (Rect{1068, 12, 1100, 44}));
    EXPECT_EQ(new_button_rect(metrics_), (Rect{936, 12, 1056, 44}));
    EXPECT_EQ(search_box_rect(metrics_), (Rect{684, 12, 924, 44}));
    // The list keeps 12 px from the buttons above and the strip below. Its view lies one pixel
    // further in on each side, so rows start at 21, 57.
    EXPECT_EQ(list_rect(metrics_), (Rect{20, 56, 1100, 680}));
    EXPECT_EQ(list_view_rect(metrics_), (Rect{21, 57, 1099, 679}));
    EXPECT_EQ(status_strip_rect(metrics_), (Rect{0, 692, 1120, 720}));

    MainMetrics large{1680, 1080, 144, 180};
    // 144 DPI is one and a half times 96: a 60 px row becomes 90, the 28 px strip 42.
    EXPECT_EQ(row_height(large), 90);
    EXPECT_EQ(status_strip_rect(large).height(), 42);
    MainMetrics narrow{400, 300, 96, 120};
    // The right edge follows the new button: 400 - 20 - 32 - 12 - 120 - 12 = 204. A full 240 would
    // start at -36, but the left edge stops at 170, which leaves 34 px. At width 300 the right
    // edge would be 104, left of that stop, so the box is empty instead of inverted.
    EXPECT_EQ(search_box_rect(narrow), (Rect{170, 12, 204, 44}));
    narrow.width = 300;
    EXPECT_TRUE(search_box_rect(narrow).empty());
}

TEST_F(MainLayoutTest, RowsPlaceSwitchBadgeChipsAndAddress)
{
    auto laid = rows();
    ASSERT_EQ(laid.size(), 3u);
    // Row 1 starts one row height below the view's top, 57 + 60. Its switch is 40 by 20, 16 in
    // from the row's left edge and centred in the height: 117 + (60 - 20) / 2 = 137.
    EXPECT_EQ(laid[1].row, (Rect{21, 117, 1099, 177}));
    EXPECT_EQ(laid[1].switch_rect, (Rect{37, 137, 77, 157}));
    // "Download 2 runtimes" is 19 bytes of 7 px, plus 20.
    EXPECT_EQ(laid[1].badge, (Rect{1083 - 153, 136, 1083, 158}));
    ASSERT_EQ(laid[1].chips.size(), 2u);
    // Chips are packed leftwards from the badge with gaps of 16 but keep the project's order, so
    // the last chip stands next to the badge and the name gets what remains.
    EXPECT_EQ(laid[1].chips[1].right, laid[1].badge.left - 16);
    EXPECT_EQ(laid[1].chips[0].right, laid[1].chips[1].left - 16);
    EXPECT_EQ(laid[1].name_rect.right, laid[1].chips[0].left - 16);
    // Alpha's address is 23 bytes of 7 px. The rectangle ends with the text, so the space after it
    // still belongs to the row; gamma has no address and gets an empty one.
    EXPECT_EQ(laid[0].address, (Rect{93, 88, 93 + 23 * 7, 106}));
    EXPECT_TRUE(laid[2].address.empty());
}

TEST_F(MainLayoutTest, ChipsGiveWayToTheName)
{
    metrics_.width = 520;
    auto laid = rows();
    // Badge 153 wide ends at 483; chips of 7 and 12 bytes leave the name under 140 px, so only
    // the first fits.
    ASSERT_EQ(laid[1].chips.size(), 1u);
    EXPECT_EQ(laid[1].chip_texts, (std::vector<std::string>{"PHP 8.2"}));
    EXPECT_GE(laid[1].name_rect.width(), 140);
    metrics_.width = 400;
    // At 400 the badge starts at 210. With text from 93 on, the name has about 101 px even before
    // a chip is placed, so both are dropped.
    EXPECT_TRUE(rows()[1].chips.empty());
}

TEST_F(MainLayoutTest, HitTestFindsEachElement)
{
    auto laid = rows();
    // The scene takes the rows by address, so laid has to outlive it.
    HitScene scene{metrics_, &laid, false, false};
    const struct {
        const char* name;
        int x, y;
        // A row contains its parts, and the part wins: (50, 147) lies in beta's row and also in
        // its switch, 37 to 77 across, and gives the switch. Gamma's "Off" badge covers 1042 to
        // 1083, but a state badge takes no click of its own, so the row is hit. An empty target
        // means that nothing was.
        HitTarget target;
    } cases[] = {
        {"row", 600, 100, {HitKind::row, 0, "alpha"}},
        {"switch", 50, 147, {HitKind::row_switch, 1, "beta"}},
        {"download button", 1000, 147, {HitKind::row_download, 1, "beta"}},
        {"address", 100, 95, {HitKind::row_address, 0, "alpha"}},
        {"past the address", 400, 95, {HitKind::row, 0, "alpha"}},
        {"off badge is no button", 1060, 207, {HitKind::row, 2, "gamma"}},
        {"below the rows", 600, 400, {}},
        {"new project", 950, 20, {HitKind::new_project, -1, ""}},
        {"settings", 1080, 20, {HitKind::settings, -1, ""}},
        {"status strip without banner", 100, 700, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(hit_test(scene, row.x, row.y), row.target);
    }
    // The same point in the strip gave nothing while no banner was shown.
    scene.banner_shown = true;
    EXPECT_EQ(hit_test(scene, 100, 700).kind, HitKind::banner);
    // This flag wins over the rows: (600, 100) gave alpha's row in the table above.
    scene.list_bar_owns = true;
    EXPECT_EQ(hit_test(scene, 600, 100).kind, HitKind::nothing);
}

TEST(MainPointer, TheCursorShowsWhatAClickDoesAndWhenWorkGoesOn)
{
    using platform::CursorKind;
    // Busy wins over whatever lies under the pointer, even over nothing. The clickable flag
    // decides between hand and arrow for the banner; a plain row keeps the arrow although it can
    // be hit.
    const struct {
        const char* name;
        HitTarget target;
        bool banner_clickable;
        bool busy;
        CursorKind cursor;
    } cases[] = {
        {"a row's switch", {HitKind::row_switch, 0, "shop"}, false, false, CursorKind::hand},
        {"a row's address", {HitKind::row_address, 0, "shop"}, false, false, CursorKind::hand},
        {"a row", {HitKind::row, 0, "shop"}, false, false, CursorKind::arrow},
        {"a banner that starts the service", {HitKind::banner, -1, ""}, true, false, CursorKind::hand},
        {"a banner that only tells", {HitKind::banner, -1, ""}, false, false, CursorKind::arrow},
        {"a switch while a folder moves to the Trash", {HitKind::row_switch, 0, "shop"}, false, true, CursorKind::busy},
        {"nothing while a backup is planned", {}, false, true, CursorKind::busy},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(pointer_cursor(row.target, row.banner_clickable, row.busy), row.cursor);
    }
}

TEST_F(MainLayoutTest, ScrolledRowsMove)
{
    auto laid = rows(30);
    // Row 0 now covers 27 to 87, so y 90 falls in row 1. Unscrolled, row 0 would reach down to
    // 117.
    EXPECT_EQ(laid[0].row.top, 57 - 30);
    HitScene scene{metrics_, &laid, false, false};
    EXPECT_EQ(hit_test(scene, 600, 90).index, 1);
    // The view is 622 px high. Three rows need 180, so the limit is held at 0 instead of going
    // negative; twenty need 1200 and leave 578 to scroll.
    EXPECT_EQ(largest_list_scroll(metrics_, 3), 0);
    EXPECT_EQ(largest_list_scroll(metrics_, 20), 20 * 60 - 622);
}

TEST(MainKeys, ListKeysMoveTheFocus)
{
    const struct {
        const char* name;
        // -1 stands for no focused row. Both Down and Up then go to row 0, unless the list is
        // empty.
        int from;
        // Of the flags after the key, the second is Ctrl and the third Alt. Ctrl+N opens the
        // wizard, but with Alt held as well the list does nothing.
        KeyInput input;
        std::size_t rows;
        // How many rows a page key moves: from 1, a page of 3 leads to 4. A page of 0 still moves
        // one row, from 1 to 2, so the key works in a very low view.
        int page;
        int to;
        KeyAction action;
        // True for every arrow, page, Home and End case, even where the row stays put, as with
        // Down on the last row or in an empty list. The loop expects focus_marks, which starts
        // false, to take the same value.
        bool moved;
    } cases[] = {
        {"down from no focus", -1, {VK_DOWN}, 5, 3, 0, KeyAction::none, true},
        {"up from no focus", -1, {VK_UP}, 5, 3, 0, KeyAction::none, true},
        {"down on the last", 4, {VK_DOWN}, 5, 3, 4, KeyAction::none, true},
        {"page down", 1, {VK_NEXT}, 5, 3, 4, KeyAction::none, true},
        {"page down with a tiny view", 1, {VK_NEXT}, 5, 0, 2, KeyAction::none, true},
        {"page up", 4, {VK_PRIOR}, 5, 3, 1, KeyAction::none, true},
        {"home", 3, {VK_HOME}, 5, 3, 0, KeyAction::none, true},
        {"end", 0, {VK_END}, 5, 3, 4, KeyAction::none, true},
        {"down without rows", -1, {VK_DOWN}, 0, 3, -1, KeyAction::none, true},
        {"space toggles", 2, {VK_SPACE}, 5, 3, 2, KeyAction::toggle_focused, false},
        {"space without focus", -1, {VK_SPACE}, 5, 3, -1, KeyAction::none, false},
        {"enter selects", 2, {VK_RETURN}, 5, 3, 2, KeyAction::select_focused, false},
        {"escape", 2, {VK_ESCAPE}, 5, 3, 2, KeyAction::close_panel, false},
        {"tab", 2, {VK_TAB}, 5, 3, 2, KeyAction::focus_search, false},
        {"ctrl f", 2, {'F', false, true}, 5, 3, 2, KeyAction::select_search, false},
        {"f alone", 2, {'F'}, 5, 3, 2, KeyAction::none, false},
        {"ctrl comma", 2, {VK_OEM_COMMA, false, true}, 5, 3, 2, KeyAction::open_settings, false},
        {"ctrl n", 2, {'N', false, true}, 5, 3, 2, KeyAction::open_wizard, false},
        {"ctrl alt n", 2, {'N', false, true, true}, 5, 3, 2, KeyAction::none, false},
        {"f5", 2, {VK_F1 + 4}, 5, 3, 2, KeyAction::refresh, false},
        {"f6 is not the list's", 2, {VK_F1 + 5}, 5, 3, 2, KeyAction::none, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ListFocus focus{row.from, false};
        bool moved = false;
        EXPECT_EQ(list_key(focus, row.input, row.rows, row.page, false, moved), row.action);
        EXPECT_EQ(focus.focused_row, row.to);
        EXPECT_EQ(moved, row.moved);
        EXPECT_EQ(focus.focus_marks, row.moved);
    }
    ListFocus focus;
    bool moved = false;
    // VK_F1 + 4 is F5, since the function keys are numbered in sequence. The fifth argument turns
    // it from a refresh into a start of the service.
    EXPECT_EQ(list_key(focus, {VK_F1 + 4}, 5, 3, true, moved), KeyAction::start_service);
}

TEST(MainKeys, TabGoesRoundEveryPartThatCanTakeTheKeyboard)
{
    // Two rows, a panel of three elements, a card of three, connected; the update bar showing.
    const FocusStops all{true, true, 3, 3, true};
    // The offline, narrow and no_card variants are copied from this one, so none of them has the
    // update bar as a stop.
    FocusStops no_bar = all;
    no_bar.update_bar = false;
    FocusStops no_project{false, false, 0, 3, true};
    FocusStops offline = no_bar;
    offline.new_project = false;
    // The narrow layout: the panel lies over the list.
    FocusStops narrow = no_bar;
    // Here neither the bar nor the list is a stop. Tab from the update bar's place still goes on
    // to the panel, because a place that is gone keeps its position in the round.
    narrow.list = false;
    FocusStops no_card = no_bar;
    no_card.shared = 0;
    using enum FocusStop;
    const struct {
        const char* name;
        FocusStops stops;
        // A stop and the element within it. Going forward enters a stop at element 0, going back
        // at its last, so back from + New project into a card of three gives 2. A stop that is
        // false or has a count of 0 is passed over, and the round closes between the settings
        // button and the search line.
        FocusPlace from;
        bool backwards;
        FocusPlace to;
    } cases[] = {
        {"the search line leads to the update bar first", all, {search, 0}, false, {update_bar, 0}},
        {"without the bar to the list", no_bar, {search, 0}, false, {list, 0}},
        {"without projects to the Shared sites card", no_project, {search, 0}, false, {shared, 0}},
        {"the bar's end leads to the list", all, {update_bar, 0}, false, {list, 0}},
        {"the list into the panel", no_bar, {list, 0}, false, {panel, 0}},
        {"along the panel", no_bar, {panel, 1}, false, {panel, 2}},
        {"the panel's end to the card", no_bar, {panel, 2}, false, {shared, 0}},
        {"without a card to + New project", no_card, {panel, 2}, false, {new_project, 0}},
        {"the card's end to + New project", no_bar, {shared, 2}, false, {new_project, 0}},
        {"+ New project to the settings button", no_bar, {new_project, 0}, false, {settings, 0}},
        {"the settings button round to the search line", no_bar, {settings, 0}, false, {search, 0}},
        {"offline the card's end skips + New project", offline, {shared, 2}, false, {settings, 0}},
        {"narrow the bar leads into the panel", narrow, {update_bar, 0}, false, {panel, 0}},
        {"back from the search line to the settings button", all, {search, 0}, true, {settings, 0}},
        {"back from + New project to the card's end", no_bar, {new_project, 0}, true, {shared, 2}},
        {"back along the card", no_bar, {shared, 2}, true, {shared, 1}},
        {"back from the card into the panel's end", no_bar, {shared, 0}, true, {panel, 2}},
        {"back from the panel to the list", no_bar, {panel, 0}, true, {list, 0}},
        {"back from the list to the update bar", all, {list, 0}, true, {update_bar, 0}},
        {"back from the list to the search line", no_bar, {list, 0}, true, {search, 0}},
        {"without projects back from the card", no_project, {shared, 0}, true, {search, 0}},
        {"a card gone counts where it stood", no_card, {shared, 1}, false, {new_project, 0}},
        {"a panel gone counts where it stood", no_card, {panel, 4}, true, {list, 0}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(next_focus_place(row.stops, row.from, row.backwards), row.to);
    }
}

TEST(MainKeys, ScrollToRow)
{
    // The arguments are the row, the present scroll, the view's height and the row height. No row
    // leaves the scroll alone. Row 0 lies above a scroll of 50, so the list returns to its top.
    // Row 4 ends at 300, exactly the view's bottom, and needs no move; row 5 ends at 360, so 60 is
    // the least scroll that shows it whole.
    EXPECT_EQ(scroll_to_row(-1, 50, 300, 60), 50);
    EXPECT_EQ(scroll_to_row(0, 50, 300, 60), 0);
    EXPECT_EQ(scroll_to_row(4, 0, 300, 60), 0);
    EXPECT_EQ(scroll_to_row(5, 0, 300, 60), 60);
}

TEST(ListMarks, SwitchShowsThePendingValueUntilEveryReplyIsIn)
{
    ProjectInfo project;
    project.name = "shop";
    ListMarks marks;
    EXPECT_FALSE(marks.shown_on_state(project));
    EXPECT_TRUE(marks.toggle(project));
    marks.sent(1, MarkKind::on, "shop");
    // A toggle turns round the value shown, not project.on: that is still false, yet the second
    // click asks for false because the mark shows true.
    EXPECT_FALSE(marks.toggle(project));
    marks.sent(2, MarkKind::on, "shop");
    EXPECT_FALSE(marks.shown_on_state(project));
    // Request 2 is still waiting, so the mark keeps the last click's value and the switch doesn't
    // jump to the first reply's state.
    marks.apply_done({1});
    project.on = true;  // the first reply's state
    EXPECT_FALSE(marks.shown_on_state(project));
    // Another project's request, and one nobody waits for, end nothing.
    marks.sent(3, MarkKind::on, "other");
    marks.apply_done({3, 9});
    EXPECT_FALSE(marks.shown_on_state(project));
    marks.apply_done({2});
    EXPECT_TRUE(marks.shown_on_state(project));
    // The return value tells whether a download may be asked for: a second call while the first is
    // marked gives false.
    EXPECT_TRUE(marks.start_download("shop"));
    EXPECT_FALSE(marks.start_download("shop"));
    marks.sent(4, MarkKind::download, "shop");
    marks.apply_done({4});
    EXPECT_FALSE(marks.downloading("shop"));
}

TEST(ListMarks, KeepRunningFollowsTheLastClickUntilItsRepliesAreIn)
{
    ProjectInfo project;
    project.name = "shop";
    project.keep_running = true;
    ListMarks marks;
    EXPECT_TRUE(marks.shown_keep_running(project));
    EXPECT_FALSE(marks.toggle_keep_running(project));
    marks.sent(1, MarkKind::keep_running, "shop");
    EXPECT_TRUE(marks.toggle_keep_running(project));
    marks.sent(2, MarkKind::keep_running, "shop");
    EXPECT_TRUE(marks.toggle(project));
    marks.sent(3, MarkKind::on, "shop");
    // A switch reply doesn't end the keep-running mark, nor does the first of two replies.
    marks.apply_done({3, 1});
    // The project's own value now differs from the mark's, so the checks below can tell which of
    // the two is shown.
    project.keep_running = false;
    EXPECT_TRUE(marks.shown_keep_running(project));
    marks.apply_done({2});
    EXPECT_FALSE(marks.shown_keep_running(project));
}

// A rename while switch and keep-running requests wait: the marks show under the new name, and
// the replies to the requests sent under the old one end them.
TEST(ListMarks, MarksFollowARenameUntilTheirRepliesAreIn)
{
    ProjectInfo project;
    project.name = "shop";
    ListMarks marks;
    EXPECT_TRUE(marks.toggle(project));
    marks.sent(1, MarkKind::on, "shop");
    EXPECT_TRUE(marks.toggle_keep_running(project));
    marks.sent(2, MarkKind::keep_running, "shop");
    EXPECT_FALSE(marks.toggle_keep_running(project));
    marks.sent(3, MarkKind::keep_running, "shop");
    EXPECT_TRUE(marks.toggle_keep_running(project));
    marks.sent(4, MarkKind::keep_running, "shop");
    // Requests 1 to 4 were sent under the old name, but replies are matched by number, so the
    // waiting numbers have to move along with the marks.
    marks.rename("shop", "outlet");
    ProjectInfo renamed;
    renamed.name = "outlet";
    // The renamed project has neither value set, so true can come only from the marks.
    EXPECT_TRUE(marks.shown_on_state(renamed));
    EXPECT_TRUE(marks.shown_keep_running(renamed));
    EXPECT_FALSE(marks.switch_pending("shop"));
    EXPECT_FALSE(marks.shown_on_state(project));
    // Request 1 was the switch's only one, so its mark ends. Keep-running still waits for 3 and 4.
    marks.apply_done({1, 2});
    EXPECT_FALSE(marks.switch_pending("outlet"));
    EXPECT_TRUE(marks.shown_keep_running(renamed));
    marks.apply_done({3, 4});
    EXPECT_FALSE(marks.shown_keep_running(renamed));
    // A new project under the old name starts with no marks, and a request sent under the new
    // name before the rename's replies came keeps its mark until its own reply.
    EXPECT_TRUE(marks.toggle(project));
    marks.sent(5, MarkKind::on, "shop");
    EXPECT_TRUE(marks.toggle(renamed));
    marks.sent(6, MarkKind::on, "outlet");
    marks.apply_done({5});
    EXPECT_FALSE(marks.switch_pending("shop"));
    EXPECT_TRUE(marks.switch_pending("outlet"));
    marks.apply_done({6});
    EXPECT_FALSE(marks.switch_pending("outlet"));
}

TEST(ListMarks, Badges)
{
    window::Snapshot snapshot;
    snapshot.state = window::ConnectionState::connected;
    snapshot.installed_runtimes_loaded = true;
    ProjectInfo project;
    project.name = "shop";
    project.state = ProjectState::needs_download;
    // With nothing installed, nginx counts as missing beside PHP 8.3, and for two runtimes the
    // badge gives a number. Once nginx is installed one is left, and the badge names it.
    project.missing = {"php 8.3"};
    ListMarks marks;
    auto english = window::UiLanguage::english;
    EXPECT_EQ(project_badge(snapshot, marks, project, english).text, "Download 2 runtimes");
    EXPECT_EQ(project_badge(snapshot, marks, project, english).kind, BadgeKind::download);
    snapshot.installed_runtimes = {{"nginx", {"1.22"}}};
    EXPECT_EQ(project_badge(snapshot, marks, project, english).text, "Download PHP 8.3");
    ASSERT_TRUE(marks.start_download("shop"));
    EXPECT_EQ(project_badge(snapshot, marks, project, english).text, "Installing PHP 8.3…");
    // A text in the snapshot replaces the general "Installing" one that the mark alone gives.
    snapshot.download_texts["shop"] = "Downloading PHP 8.3… 40%";
    EXPECT_EQ(project_badge(snapshot, marks, project, english).text, "Downloading PHP 8.3… 40%");
    EXPECT_EQ(project_badge(snapshot, marks, project, english).kind, BadgeKind::progress);
    snapshot.state = window::ConnectionState::not_answering;
    // This name has neither a mark nor a download text, and the service isn't answering, so the
    // badge only states the need.
    project.name = "other";
    EXPECT_EQ(project_badge(snapshot, marks, project, english).text, "Needs download");
}

TEST(ConnectionBanner, ByState)
{
    using window::ConnectionState;
    const struct {
        ConnectionState state;
        const char* message;
        Banner banner;
    } cases[] = {
        {ConnectionState::connecting, "", {"Connecting to Zephrakon…", false, false}},
        {ConnectionState::starting, "", {"Starting Zephrakon…", false, false}},
        {ConnectionState::not_running, "", {"Zephrakon isn't running. Click here to start it.", true, true}},
        {ConnectionState::start_failed, "no zephrakond", {"Zephrakon didn't start: no zephrakond", true, true}},
        {ConnectionState::not_answering, "", {"Zephrakon stopped answering. Trying again…", false, false}},
        {ConnectionState::stopping, "", {"Stopping Zephrakon…", false, false}},
        {ConnectionState::connected, "", {}},
        {ConnectionState::connected, "the registry can't be read", {"the registry can't be read", true, false}},
    };
    for (const auto& row : cases) {
        // The state is printed as a number, so the two connected rows share a trace; the message
        // tells them apart.
        SCOPED_TRACE(static_cast<int>(row.state));
        window::Snapshot snapshot;
        snapshot.state = row.state;
        snapshot.message = row.message;
        EXPECT_EQ(connection_banner(snapshot, window::UiLanguage::english), row.banner);
    }
    window::Snapshot snapshot;
    snapshot.state = ConnectionState::connected;
    snapshot.message = "x";
    // U+202A and U+202C enclose the service's message so that left-to-right text keeps its order
    // within an Arabic line.
    EXPECT_EQ(connection_banner(snapshot, window::UiLanguage::arabic).text, "\u202Ax\u202C");
}

}  // namespace
}  // namespace zephrakon::window

// The project panel's model: which tabs a project has, where the panel and its General,
// Database and Log contents lie, what a point hits, the keyboard's order, scrolling an element
// into view, which open buttons work, and folders compared in their POSIX form.
#include <algorithm>

#include <gtest/gtest.h>

#include "tests/window/shell/fake_text_measure.h"
#include "window/panel/panel_input.h"
#include "window/panel/panel_layout.h"
#include "window/panel/panel_tabs.h"
#include "window/projects/folder_paths.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {
namespace {

using Tabs = std::vector<PanelTab>;

window::ProjectInfo project_named(const std::string& name)
{
    window::ProjectInfo project;
    project.name = name;
    project.path = "/w/" + name;
    // Set even though it's empty, so that the tests can write through `wants->`.
    project.wants = window::ProjectWants{};
    return project;
}

TEST(PanelTabs, AProjectHasTheTabsItsKindNeeds)
{
    struct Row {
        const char* name;
        window::ProjectInfo project;
        Tabs expected;
    };
    auto php_off = project_named("a");
    php_off.php = "8.3.1";
    php_off.wants->php_off = true;
    auto static_site = project_named("b");
    static_site.static_site = true;
    auto node = project_named("c");
    node.wants->node = "22";
    auto node_with_php = node;
    node_with_php.php = "8.2.1";
    auto database = project_named("d");
    database.wants->database = "mariadb-11.4";
    // PHP is taken for granted unless something speaks against it: the project with a database
    // names no PHP version and still gets the tab. Node alone takes the tab away, and a PHP
    // version beside Node brings it back.
    const Row rows[] = {
        {"php switched off", php_off, {PanelTab::general, PanelTab::log}},
        {"a static site", static_site, {PanelTab::general, PanelTab::log}},
        {"only node", node, {PanelTab::general, PanelTab::log}},
        {"node with a php version", node_with_php, {PanelTab::general, PanelTab::php, PanelTab::log}},
        {"a database wanted", database, {PanelTab::general, PanelTab::php, PanelTab::database, PanelTab::log}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(project_panel_tabs(row.project), row.expected);
    }
    // A chosen tab that the project doesn't have falls back to General.
    EXPECT_EQ(tab_if_present({PanelTab::general, PanelTab::log}, PanelTab::php), PanelTab::general);
    // The other way to treat a missing tab: it's added, and at its usual place between General and
    // Log, not at the end.
    EXPECT_EQ(shown_panel_tabs({PanelTab::general, PanelTab::log}, PanelTab::database),
              (Tabs{PanelTab::general, PanelTab::database, PanelTab::log}));
    // Both titles take 220 together. In 400 the full 40 is kept; in 240 just 20 are left, 10 for
    // each title, which is the least allowed. Without titles there is nothing to squeeze and 40
    // stays.
    EXPECT_EQ(fit_width({100, 120}, 400, 40, 10), 40);
    EXPECT_EQ(fit_width({100, 120}, 240, 40, 10), 10);
    EXPECT_EQ(fit_width({}, 240, 40, 10), 40);
}

TEST(PanelLayout, ThePanelStandsBesideTheListFrom860)
{
    // Width and height come first, and the 56 at the end is where the panel's top lies. At 860 the
    // panel is 360 wide and ends 20 before the window's edge (480 to 840). One less, and it takes
    // the whole width but for 20 on either side.
    PanelFrame frame{860, 600, 96, 56};
    EXPECT_TRUE(is_wide(frame));
    EXPECT_EQ(panel_rect(frame), (Rect{480, 56, 840, 560}));
    frame.width = 859;
    EXPECT_FALSE(is_wide(frame));
    EXPECT_EQ(panel_rect(frame), (Rect{20, 56, 839, 560}));
}

class PanelLayoutTest : public ::testing::Test {
protected:
    PanelLayout lay_out(const window::ProjectInfo& project, PanelTab current, std::size_t versions = 2)
    {
        // Just the address is kept, so the project has to live through the call, which a temporary
        // argument does. The fields not set here, such as the database user and the phpMyAdmin
        // note, keep what a test gave them before.
        source_.project = &project;
        source_.tabs = project_panel_tabs(project);
        source_.current = current;
        source_.version_rows = versions;
        source_.tab_titles = {"General", "PHP", "Database", "Log"};
        source_.remove_texts = {"Remove from Zephrakon…", "Removing…"};
        source_.copy_text = "Copy .env lines";
        source_.phpmyadmin_texts = {"Open in phpMyAdmin"};
        return compute_panel_layout(frame_, source_, measure_, fonts_, false);
    }
    // The rectangles below follow from this width: the panel ends at 1000 - 20 = 980 and starts
    // 360 earlier at 620, and its content lies 16 inside, from 636 to 964, which makes it 328
    // wide.
    PanelFrame frame_{1000, 700, 96, 56};
    PanelSource source_;
    test::FakeTextMeasure measure_;
    UiFonts fonts_;
};

TEST_F(PanelLayoutTest, TheGeneralTabHasTheOpenRowTheVersionsAndTheSwitches)
{
    auto project = project_named("shop");
    project.address = "https://shop.localhost";
    auto layout = lay_out(project, PanelTab::general, 3);
    EXPECT_EQ(layout.name, "shop");
    EXPECT_EQ(layout.close, (Rect{936, 70, 964, 98}));
    // The link is as wide as the address (22 bytes of 7).
    EXPECT_EQ(layout.link, (Rect{636, 96, 790, 116}));
    ASSERT_EQ(layout.open_buttons.size(), 4U);
    EXPECT_EQ(layout.open_buttons[0].second, OpenKind::browser);
    EXPECT_EQ(layout.open_buttons[1].first.left - layout.open_buttons[0].first.right, 8);
    ASSERT_EQ(layout.version_cells.size(), 3U);
    // The third cell opens the second row, 62 lower.
    EXPECT_EQ(layout.version_cells[2].first.top - layout.version_cells[0].first.top, 62);
    // Cells 0 and 1 share a row, 10 apart, so a third version needs a second row.
    EXPECT_EQ(layout.version_cells[1].first.left, layout.version_cells[0].first.right + 10);
    EXPECT_FALSE(layout.keep_switch.empty());
    // The remove button is as wide as its longer text (24 bytes with the ellipsis).
    EXPECT_EQ(layout.remove_button.width(), 24 * 7 + 24);
    EXPECT_TRUE(layout.database_card.empty());
    EXPECT_GT(layout.content_height, 0);
}

TEST_F(PanelLayoutTest, WithoutALocalAddressThereIsNoLinkAndNoBrowserButton)
{
    auto layout = lay_out(project_named("shop"), PanelTab::general);
    EXPECT_TRUE(layout.link.empty());
    ASSERT_EQ(layout.open_buttons.size(), 3U);
    // Without the browser button the others move up, so a button's kind has to be read from its
    // pair and not from its place.
    EXPECT_EQ(layout.open_buttons[0].second, OpenKind::folder);
}

TEST_F(PanelLayoutTest, TheDatabaseAndLogTabsHaveTheirOwnContent)
{
    auto project = project_named("shop");
    project.database = "mariadb-11.4";
    auto database = lay_out(project, PanelTab::database);
    EXPECT_FALSE(database.database_card.empty());
    EXPECT_TRUE(database.open_buttons.empty());
    // "Open in phpMyAdmin" is 18 bytes of 7, with 24 for the space around the text: 150.
    EXPECT_EQ(database.phpmyadmin_button.width(), 18 * 7 + 24);
    EXPECT_TRUE(database.phpmyadmin_note.empty());
    auto log = lay_out(project, PanelTab::log);
    // The page is exactly as tall as its viewport, so it has nothing to scroll; the log box fills
    // it down to 10 above the edge.
    EXPECT_EQ(log.content_height, log.viewport.height());
    EXPECT_EQ(log.log_box.bottom, log.viewport.bottom - 10);
}

TEST_F(PanelLayoutTest, ThePhpMyAdminNoteStandsBesideItsButtonOrWrapsUnderIt)
{
    struct Row {
        // "Get phpMyAdmin" is 14 bytes, 98 wide, and fits into the 166. The longer note is 44
        // bytes, since the arrow takes three: 308 is too wide for that, but fits on one line of
        // the full 328 underneath.
        const char* note;
        bool beside;
    };
    // The button is 150 wide at the content's left (636); 166 are left beside it.
    const Row rows[] = {
        {"Get phpMyAdmin", true},
        {"Download phpMyAdmin in Settings → Runtimes", false},
    };
    auto project = project_named("shop");
    project.database = "mariadb-11.4";
    source_.phpmyadmin_installed = false;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.note);
        source_.phpmyadmin_note = row.note;
        auto layout = lay_out(project, PanelTab::database);
        const auto& button = layout.phpmyadmin_button;
        const auto& note = layout.phpmyadmin_note;
        if (row.beside) {
            EXPECT_EQ(note, (Rect{button.right + 12, button.top, 964, button.bottom}));
            continue;
        }
        EXPECT_EQ(note, (Rect{636, button.bottom + 8, 964, button.bottom + 8 + 17}));
        // The page's height has to grow with the wrapped note, or scrolling couldn't reach it; 14
        // stay free below.
        EXPECT_EQ(layout.content_height, note.bottom + 14 - layout.viewport.top);
    }
}

// The phpMyAdmin button holds each text it shows, whatever the sign-on's server is doing, in each
// language: it keeps its width while its text changes.
TEST_F(PanelLayoutTest, ThePhpMyAdminButtonHoldsEveryTextItShows)
{
    const struct {
        const char* name;
        UiLanguage language;
        const char* series;
    } rows[] = {{"English, MariaDB 11.4", UiLanguage::english, "11.4"},
                {"Arabic, MariaDB 10.11", UiLanguage::arabic, "10.11"},
                {"Central Kurdish, MariaDB 11.4", UiLanguage::central_kurdish, "11.4"},
                {"English, no server", UiLanguage::english, ""}};
    auto project = project_named("shop");
    project.database = "mariadb-11.4";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The layout is computed without lay_out(), which would put its single English text in
        // place of these.
        source_.phpmyadmin_texts = phpmyadmin_button_texts(row.series, row.language);
        source_.current = PanelTab::database;
        source_.project = &project;
        source_.tabs = project_panel_tabs(project);
        auto layout = compute_panel_layout(frame_, source_, measure_, fonts_, false);
        // The text at rest, and then, from the loop, the one for each state that the server can be
        // in during the sign-on.
        std::vector<std::string> shown = {std::string(ui_text(row.language, UiTextId::database_open_in_phpmyadmin))};
        for (const char* state : {"stopped", "sleeping", "starting", "running"})
            shown.push_back(phpmyadmin_busy_text(row.series, state, row.language));
        // At most as wide as the tab: the fake's Arabic letters are two bytes, and so 14 wide.
        for (const auto& text : shown) {
            SCOPED_TRACE(text);
            // A text wider than the card can't be held in full, so there the card's width is the
            // bound.
            EXPECT_GE(layout.phpmyadmin_button.width(),
                      std::min(static_cast<std::int32_t>(text.size()) * 7 + 24, layout.database_card.width()));
        }
    }
}

TEST_F(PanelLayoutTest, TheCopyButtonGoesUnderADatabaseLineTooWideToStandBesideIt)
{
    struct Row {
        // The first line is 22 bytes, as the middle dot takes two: 154 fits into the 163. The
        // second is 63 bytes, 441, and sends the button underneath.
        const char* user;
        bool beside;
    };
    // "Copy .env lines" is 15 bytes: the button is 129 wide, 163 are left for the texts beside it.
    const Row rows[] = {
        {"127.0.0.1 · user shop", true},
        {"127.0.0.1:3307 · a user line as wide as a translation makes it", false},
    };
    auto project = project_named("shop");
    project.database = "mariadb-11.4";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.user);
        source_.database_user = row.user;
        auto layout = lay_out(project, PanelTab::database);
        const auto& card = layout.database_card;
        if (row.beside) {
            EXPECT_EQ(layout.copy_button, (Rect{823, card.top + 14, 952, card.top + 42}));
            // 12 are left between the text and the button, which starts at 823.
            EXPECT_EQ(layout.database_user.right, 811);
            EXPECT_EQ(card.height(), 56);
            continue;
        }
        // With the button gone from its side, the text gets the card's whole inner width, 648 to
        // 952.
        EXPECT_EQ(layout.database_user, (Rect{648, card.top + 28, 952, card.top + 46}));
        EXPECT_EQ(layout.copy_button, (Rect{648, card.top + 54, 777, card.top + 82}));
        // The text ends at 46, the button follows 8 lower and is 28 tall, to 82, and 8 more close
        // the card.
        EXPECT_EQ(card.height(), 90);
        // What stands below has to move down with the taller card, or the two would overlap.
        EXPECT_GE(layout.phpmyadmin_button.top, card.bottom + 14);
    }
}

TEST_F(PanelLayoutTest, ClicksAndTheKeyboardFindTheElements)
{
    auto project = project_named("shop");
    project.address = "https://shop.localhost";
    auto layout = lay_out(project, PanelTab::general);
    auto centre = [](const Rect& rect) {
        return std::pair{rect.left + rect.width() / 2, rect.top + rect.height() / 2};
    };
    struct Row {
        const char* name;
        Rect rect;
        PanelHit expected;
    };
    // Hits on tabs, open buttons and version boxes carry their place in the layout's list; the
    // single elements carry -1. A version's label isn't a target, so its centre gives the empty
    // hit.
    const Row rows[] = {
        {"close", layout.close, {PanelHitKind::close, -1}},
        {"link", layout.link, {PanelHitKind::link, -1}},
        {"second tab", layout.tabs[1].first, {PanelHitKind::tab, 1}},
        {"third open button", layout.open_buttons[2].first, {PanelHitKind::open, 2}},
        {"version box", layout.version_cells[1].second, {PanelHitKind::version, 1}},
        {"version label", layout.version_cells[1].first, {}},
        {"keep running", layout.keep_switch, {PanelHitKind::keep_running, -1}},
        {"remove", layout.remove_button, {PanelHitKind::remove, -1}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto [x, y] = centre(row.rect);
        EXPECT_EQ(panel_hit_test(layout, nullptr, PanelTab::general, x, y), row.expected);
    }
    auto order = panel_focus_order(layout, nullptr, PanelTab::general, true);
    // Guards front() and back(), and also the second element that is read further down.
    ASSERT_GE(order.size(), 2U);
    EXPECT_EQ(order.front(), (PanelHit{PanelHitKind::tab, 0}));
    EXPECT_EQ(order.back(), (PanelHit{PanelHitKind::close, -1}));
    // Not connected: the browser button is left out of the keyboard's round.
    auto offline = panel_focus_order(layout, nullptr, PanelTab::general, false);
    EXPECT_EQ(offline.size(), order.size() - 1);
    // The tab row is a single stop, so place 1 is already an open button. Its number is still 1,
    // not 0: the browser button is skipped but keeps its place in the list.
    EXPECT_EQ(offline[1], (PanelHit{PanelHitKind::open, 1}));
}

TEST(PanelInput, ScrollingShowsTheElementWithEightToSpare)
{
    Rect viewport{0, 100, 300, 400};
    // The element's top is 50 above the viewport's, and 8 more are kept free: 200 - 50 - 8 = 142.
    EXPECT_EQ(scroll_into_view({0, 50, 10, 80}, viewport, 200, 96), 142);
    // Here the bottom sticks out: 420 + 8 - 400 = 28.
    EXPECT_EQ(scroll_into_view({0, 380, 10, 420}, viewport, 0, 96), 28);
    // A tall element shows its top.
    EXPECT_EQ(scroll_into_view({0, 150, 10, 900}, viewport, 0, 96), 42);
    // Already in view with room to spare, so the offset stays as it was.
    EXPECT_EQ(scroll_into_view({0, 200, 10, 220}, viewport, 7, 96), 7);
}

TEST(PanelInput, TheFolderButtonsNeedTheFolderAndTheBrowserTheService)
{
    struct Row {
        const char* name;
        OpenKind kind;
        bool connected;
        bool folder;
        bool expected;
    };
    // Each button depends on one condition and ignores the other: the browser works with the
    // folder gone, the editor works offline.
    const Row rows[] = {
        {"browser offline", OpenKind::browser, false, true, false},
        {"browser without a folder", OpenKind::browser, true, false, true},
        {"folder missing", OpenKind::folder, true, false, false},
        {"terminal missing", OpenKind::terminal, true, false, false},
        {"editor missing", OpenKind::editor, true, false, false},
        {"editor there", OpenKind::editor, false, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(open_enabled(row.kind, row.connected, row.folder), row.expected);
    }
}

TEST(FolderPaths, FoldersAreComparedByteForByteInTheirPosixForm)
{
    struct Row {
        const char* name;
        const char* a;
        const char* b;
        bool expected;
    };
    // Slashes at the end and dot segments are resolved before comparing, so "/x/./a/../shop"
    // becomes "/x/shop". Relative and empty paths match nothing, not even themselves, because they
    // don't name a folder on their own.
    const Row rows[] = {
        {"letter case differs", "/x/Shop", "/x/shop", false},
        {"a trailing slash", "/x/shop/", "/x/shop", true},
        {"dot segments", "/x/./a/../shop", "/x/shop", true},
        {"backslash is a name byte", "/x\\shop", "/x/shop", false},
        {"relative paths", "x/shop", "x/shop", false},
        {"empty", "", "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(window::same_folder(row.a, row.b), row.expected);
    }
}

}  // namespace
}  // namespace zephrakon::window

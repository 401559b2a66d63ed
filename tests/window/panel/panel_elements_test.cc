// The project panel's, the PHP tab's and the Shared sites card's elements as a screen reader reads
// them through the automation core: ids after the panel's targets, names, states and what is left
// out.
#include "window/panel/panel_elements.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "tests/window/access/fake_access_window.h"
#include "tests/window/servers/fake_edit_line.h"
#include "tests/window/shell/fake_text_measure.h"
#include "window/access/access_element.h"
#include "window/access/window_access.h"
#include "window/panel/shared_card.h"

namespace zephrakon::window {
namespace {

using namespace window::access;

std::string text_of(const AccessValue& value)
{
    // A value of another type reads as "-", which keeps it apart from a text that is there but
    // empty.
    const auto* text = std::get_if<std::string>(&value);
    return text != nullptr ? *text : std::string("-");
}

// A tree handed to the automation core as a window hands out its own.
class ReadTree {
public:
    // Takes the tree by value, since it links it and then keeps it; callers move in a tree that
    // they are done with.
    explicit ReadTree(ElementTree tree)
    {
        // Done before the tree is handed over, because children() and the automation core go by
        // these links.
        tree.link_children();
        window_.tree = std::move(tree);
        // The core gets pointers to this object's own members. Both are declared before access_,
        // so they are destroyed after it.
        access_.attach(&window_, &events_);
        (void)access_.root();
    }
    [[nodiscard]] std::string name(const std::string& id) const
    {
        return text_of(AccessElement(access_.bridge(), id).property(AccessProperty::name).value);
    }
    [[nodiscard]] bool enabled(const std::string& id) const
    {
        // Compares the whole value, so an answer that isn't a boolean counts as not enabled.
        return AccessElement(access_.bridge(), id).property(AccessProperty::is_enabled).value == AccessValue{true};
    }
    [[nodiscard]] bool exists(const std::string& id) const
    {
        // An element counts as there when its name can be asked for, whatever the name is; an
        // empty name is still an element.
        return AccessElement(access_.bridge(), id).property(AccessProperty::name).status == AccessStatus::ok;
    }
    [[nodiscard]] std::vector<std::string> children(const std::string& id) const
    {
        // Read from the tree itself and not through the core, so the ids come in the order in
        // which the tree links them.
        return window_.tree.child_ids(window_.tree.index_of(id));
    }
    [[nodiscard]] std::optional<bool> toggled(const std::string& id) const
    {
        // Nothing is returned when the element doesn't answer the toggle request, so a test that
        // expects false also proves that there is a switch and that it's off.
        auto answer = AccessElement(access_.bridge(), id).toggle_on();
        return answer.status == AccessStatus::ok ? std::optional{answer.value} : std::nullopt;
    }

private:
    FakeAccessWindow window_;
    RecordingEvents events_;
    WindowAccess access_;
};

// Builds panel trees for one project, "shop". Layout, version rows and log are members because the
// element source takes pointers to them, and because the tests change them between builds: what a
// test sets in project_ or log_ shows in the next build().
class PanelElementsTest : public ::testing::Test {
protected:
    PanelElementsTest()
    {
        project_.name = "shop";
        project_.path = "/w/shop";
        project_.address = "https://shop.localhost";
        // With a database the project has all four tabs, which the tests of the tab ids and of the
        // Database page need.
        project_.database = "mariadb-11.4";
        project_.wants = ProjectWants{};
    }

    // The panel's tree on the PHP tab that `php` holds.
    ElementTree php_tree(PhpTab& php)
    {
        (void)build(PanelTab::php, true);
        // The PHP page is laid out inside the panel and viewport that the build() call above has
        // just left in layout_, so that call has to come first. The rest is taken from `php` as it
        // stands now: a line typed later isn't in this tree.
        PhpTabSource source{"shop",
                            layout_.panel,
                            layout_.viewport,
                            0,
                            96,
                            php.series(),
                            php.card(),
                            php_extension_order(php.edits()),
                            php.line_names(),
                            php.new_line(),
                            php.status(),
                            UiLanguage::english};
        auto php_layout = layout_php_tab(source, measure_, fonts_, false);
        PanelElementSource elements;
        elements.project = &project_;
        elements.layout = &layout_;
        elements.php_layout = &php_layout;
        elements.php = &php;
        elements.current = PanelTab::php;
        elements.connected = true;
        ElementTree with_php;
        panel_elements(with_php, elements);
        // Linked here, unlike in build(), because the PHP tests look up elements and parents in
        // the tree itself before a ReadTree gets it.
        with_php.link_children();
        return with_php;
    }

    // Fills rows_ and layout_ as it goes, so a later call replaces what an earlier one left there.
    ElementTree build(PanelTab tab, bool connected, bool folder_exists = true)
    {
        PanelSource source;
        source.project = &project_;
        source.tabs = project_panel_tabs(project_);
        source.current = tab;
        source.tab_titles = {"General", "PHP", "Database", "Log"};
        source.remove_texts = {"Remove from Zephrakon…"};
        source.copy_text = "Copy .env lines";
        source.phpmyadmin_texts = {"Open in phpMyAdmin"};
        // The rows come before the layout: the layout needs just their number, to make as many
        // cells, while the elements below take the rows themselves.
        rows_ = project_version_rows(project_, {{"php", {"8.3.6"}}}, UiLanguage::english);
        source.version_rows = rows_.size();
        layout_ = compute_panel_layout({1000, 700, 96, 56}, source, measure_, fonts_, false);
        PanelElementSource elements;
        elements.project = &project_;
        elements.layout = &layout_;
        elements.current = tab;
        elements.connected = connected;
        elements.folder_exists = folder_exists;
        elements.rows = &rows_;
        elements.open_texts = {"Open in browser", "Open folder", "Open terminal", "Open in VS Code"};
        elements.log = &log_;
        ElementTree tree;
        panel_elements(tree, elements);
        return tree;
    }

    ProjectInfo project_;
    std::vector<VersionRow> rows_;
    PanelLayout layout_;
    ProjectLog log_;
    test::FakeTextMeasure measure_;
    UiFonts fonts_;
};

TEST_F(PanelElementsTest, TheFrameNamesTheProjectItsTabsAndThePage)
{
    ReadTree read(build(PanelTab::general, true));
    EXPECT_EQ(read.name("panel/shop"), "shop");
    EXPECT_EQ(read.name("panel/shop/address"), "https://shop.localhost");
    // This project has an address, and the panel's head reads that; there is no second element for
    // the path.
    EXPECT_FALSE(read.exists("panel/shop/path"));
    EXPECT_EQ(read.name("panel/shop/close"), "Close panel");
    EXPECT_EQ(read.name("panel/shop/tabs"), "Project sections");
    // The tab items' ids follow the tab numbers, not their places.
    EXPECT_EQ(
        read.children("panel/shop/tabs"),
        (std::vector<std::string>{"panel/shop/tab/0", "panel/shop/tab/1", "panel/shop/tab/2", "panel/shop/tab/3"}));
    // The number picks the title from the list in build(): General, PHP, Database, Log, so 2 is
    // Database.
    EXPECT_EQ(read.name("panel/shop/tab/2"), "Database");
    EXPECT_EQ(read.name("panel/shop/page"), "General");
    EXPECT_EQ(read.name("panel/shop/button/3"), "Open in VS Code");
    EXPECT_EQ(read.name("panel/shop/field/php"), "PHP");
    EXPECT_EQ(read.name("panel/shop/keep"), "Keep running");
    EXPECT_EQ(read.toggled("panel/shop/keep"), false);
    EXPECT_EQ(read.name("panel/shop/remove"), "Remove from Zephrakon…");
}

TEST_F(PanelElementsTest, OfflineAndWithoutTheFolderTheButtonsThatNeedThemAreDisabled)
{
    struct Row {
        const char* name;
        bool connected;
        bool folder;
        std::vector<bool> buttons;  // browser, folder, terminal, editor
        // One value for the keep switch, the PHP version field and the remove button. They follow
        // the connection and not the folder: with the folder missing but the service connected
        // they stay enabled.
        bool switches;
    };
    // The second and third rows each take away one condition. Without the service just the browser
    // button goes; without the folder the other three go and the browser button stays, as the site
    // is served at its address.
    const Row rows[] = {
        {"connected, folder there", true, true, {true, true, true, true}, true},
        {"not connected", false, true, {false, true, true, true}, false},
        {"the folder is missing", true, false, {true, false, false, false}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ReadTree read(build(PanelTab::general, row.connected, row.folder));
        // Collected first and compared as a whole, so that a failure shows all four states at
        // once.
        std::vector<bool> buttons;
        for (int kind = 0; kind < 4; ++kind)
            buttons.push_back(read.enabled("panel/shop/button/" + std::to_string(kind)));
        EXPECT_EQ(buttons, row.buttons);
        EXPECT_EQ(read.enabled("panel/shop/keep"), row.switches);
        EXPECT_EQ(read.enabled("panel/shop/field/php"), row.switches);
        EXPECT_EQ(read.enabled("panel/shop/remove"), row.switches);
    }
}

TEST_F(PanelElementsTest, TheDatabaseAndLogTabsReadTheirContent)
{
    ReadTree database(build(PanelTab::database, true));
    EXPECT_EQ(database.name("panel/shop/db-title"), "Database shop");
    EXPECT_EQ(database.name("panel/shop/db-detail"), "127.0.0.1 · user shop");
    EXPECT_EQ(database.name("panel/shop/copy-env"), "Copy .env lines");
    // The switches belong to the General page; on another tab they aren't in the tree at all,
    // rather than there and disabled.
    EXPECT_FALSE(database.exists("panel/shop/keep"));
    // Two requests alike in each field: their text alone would give both lines the same id, and
    // the number after "#" is what keeps them apart.
    log_ = {"shop", true, {{"09:05:00", "GET", "/", 200, "1 ms"}, {"09:05:00", "GET", "/", 200, "1 ms"}}};
    ReadTree log(build(PanelTab::log, true));
    auto lines = log.children("panel/shop/log");
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0], "panel/shop/log/09:05:00  GET  /  200  1 ms#0");
    EXPECT_EQ(lines[1], "panel/shop/log/09:05:00  GET  /  200  1 ms#1");
    log_ = {"shop", true, {}};
    ReadTree empty(build(PanelTab::log, true));
    // An empty log still has one child, the line that says so, with an id of the same form as a
    // request's.
    EXPECT_EQ(empty.children("panel/shop/log"), (std::vector<std::string>{"panel/shop/log/No requests yet#0"}));
}

TEST_F(PanelElementsTest, ALayoutOfAnotherProjectMakesNoElements)
{
    auto tree = build(PanelTab::general, true);
    // A layout carries the name of the project that it was computed for. project_ is still "shop",
    // so the two no longer match, and none of the layout's rectangles may be used for this
    // project's elements.
    layout_.name = "blog";
    PanelElementSource elements;
    elements.project = &project_;
    elements.layout = &layout_;
    // A fresh tree, since the one from build() already holds the elements of the matching layout.
    ElementTree other;
    panel_elements(other, elements);
    EXPECT_EQ(other.child_ids(-1), std::vector<std::string>{});
}

TEST_F(PanelElementsTest, ThePhpTabReadsItsRowsAndButtons)
{
    PhpTab php(PhpTabHooks{nullptr, [](const std::string&, nlohmann::json) { return std::uint64_t{0}; }, nullptr,
                           nullptr, nullptr});
    // Set before open(), which reads the project's version. "8.3.6" is cut to its series, hence
    // "PHP 8.3" in the name of the settings button below.
    project_.php = "8.3.6";
    php.open(project_, {}, false, UiLanguage::english);
    // Leaves the tab with a change that isn't saved, which is why Save and Discard are enabled
    // further down.
    php.line_typed(0, "1G");
    ElementTree with_php = php_tree(php);
    // Lines without their real entries (no window here) read as edit lines with their text, and
    // say what they stand for while empty; display_errors is a choice.
    struct Line {
        const char* id;
        ElementRole role;
        const char* value;
        const char* help;
    };
    // Field 0 has a typed value and still says "default" as its help. Field 5 is the line for a
    // further setting: its value is empty, and the help shows the form to type.
    const Line lines[] = {
        {"panel/shop/php/field/0", ElementRole::edit_line, "1G", "default"},
        {"panel/shop/php/field/5", ElementRole::edit_line, "", "name = value"},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line.id);
        auto at = with_php.index_of(line.id);
        // An id that isn't found gives a negative index, which the cast below would turn into a
        // huge one.
        ASSERT_GE(at, 0);
        const auto& shown = with_php.elements()[static_cast<std::size_t>(at)];
        EXPECT_EQ(shown.role, line.role);
        EXPECT_EQ(shown.value, line.value);
        EXPECT_EQ(shown.help, line.help);
    }
    // The tree is moved away here, so the checks that read it directly have to stand above.
    ReadTree read(std::move(with_php));
    EXPECT_EQ(read.name("panel/shop/php/line"), "PHP settings");
    EXPECT_EQ(read.name("panel/shop/php/settings"), "Open settings for PHP 8.3");
    EXPECT_EQ(read.name("panel/shop/php/field/0"), "memory_limit");
    EXPECT_EQ(read.name("panel/shop/php/field/5"), "Another setting");
    EXPECT_TRUE(read.enabled("panel/shop/php/save"));
    EXPECT_TRUE(read.enabled("panel/shop/php/discard"));
    // Without the series' card "Change…" can't switch extensions.
    EXPECT_FALSE(read.enabled("panel/shop/php/change"));
}

// A line with its real entry is one element at the row's place that stands for the entry (its
// control id), with nothing of its own to read: the reader reads the entry there.
TEST_F(PanelElementsTest, APhpLineWithItsEntryIsOneElementThatStandsForIt)
{
    PhpTabHooks hooks{nullptr, [](const std::string&, nlohmann::json) { return std::uint64_t{0}; }, nullptr, nullptr,
                      nullptr};
    // Gives each line a real entry under the id that the tab chose for it. The hook has to be set
    // before the hooks are moved into the tab.
    hooks.make_box = [](EditBox& box, std::int32_t id) {
        box.attach(std::make_unique<test::FakeEditLine>(), id, {}, false, {});
    };
    PhpTab php(std::move(hooks));
    project_.php = "8.3.6";
    php.open(project_, {}, false, UiLanguage::english);
    php.line_typed(0, "1G");
    ElementTree tree = php_tree(php);
    ASSERT_NE(php.box_at(0), nullptr);
    const std::int32_t control = php.box_at(0)->control_id();
    // Counted over the whole tree, not just looked up at the row: a second element for the same
    // entry would make the reader meet it twice.
    auto standing = std::count_if(tree.elements().begin(), tree.elements().end(),
                                  [&](const UiElement& element) { return element.edit_control == control; });
    EXPECT_EQ(standing, 1);
    auto at = tree.index_of("panel/shop/php/field/0");
    ASSERT_GE(at, 0);
    const auto& line = tree.elements()[static_cast<std::size_t>(at)];
    EXPECT_EQ(line.edit_control, control);
    EXPECT_EQ(line.role, ElementRole::edit_line);
    EXPECT_EQ(line.name, "memory_limit");
    // "1G" was typed here too, and without an entry the line reads it as its value. With an entry
    // the text is left to the entry, so the element's own value stays empty.
    EXPECT_EQ(line.value, "");
    EXPECT_FALSE(line.rect.empty());
    EXPECT_EQ(line.parent, tree.index_of("panel/shop/page"));
}

TEST(SharedCardElements, TheCardReadsAsOneSentenceWithItsControls)
{
    test::FakeTextMeasure measure;
    UiFonts fonts;
    SharedCardSource source;
    source.list = {20, 56, 980, 660};
    source.state = {ProjectState::running, "Serving the www folder", {"PHP 8.3", "nginx"}, "localhost:8080"};
    source.connected = true;
    auto card = shared_card_model(source, measure, fonts, false);
    ASSERT_FALSE(card.card.empty());
    EXPECT_EQ(card.action, SharedAction::open);
    ElementTree tree;
    shared_elements(tree, card, source.state, true, true, UiLanguage::english);
    ReadTree read(std::move(tree));
    // The sentence runs from the switch through the versions and the address to the status text.
    // The running state isn't read beside "on", as it would say the same thing twice.
    EXPECT_EQ(read.name("shared"), "Shared sites, on, PHP 8.3, nginx, localhost:8080, Serving the www folder");
    EXPECT_EQ(read.children("shared"),
              (std::vector<std::string>{"shared/switch", "shared/end", "shared/open", "shared/gear"}));
    EXPECT_EQ(read.toggled("shared/switch"), true);
    // Switched off while the service still reports them running: "off" and "On" both read.
    EXPECT_EQ(shared_card_name(source.state, false, "", UiLanguage::english),
              "Shared sites, off, On, PHP 8.3, nginx, Serving the www folder");
    // The card has to be modelled again after this change: a progress text takes the place of the
    // action button, so "shared/end" goes and "shared/progress" comes.
    source.progress = "Downloading PHP 8.3… 25%";
    auto installing = shared_card_model(source, measure, fonts, false);
    ElementTree progress;
    // The last flag is now false, which disables the switch; opening the folder doesn't depend on
    // it and stays enabled.
    shared_elements(progress, installing, source.state, true, false, UiLanguage::english);
    ReadTree read_progress(std::move(progress));
    EXPECT_FALSE(read_progress.exists("shared/end"));
    EXPECT_EQ(read_progress.name("shared/progress"), "Downloading PHP 8.3… 25%");
    EXPECT_FALSE(read_progress.enabled("shared/switch"));
    EXPECT_TRUE(read_progress.enabled("shared/open"));
    // One inside the corner, measured on the first card, which the later change of the source
    // hasn't touched.
    EXPECT_EQ(shared_hit_test(card, card.gear.left + 1, card.gear.top + 1), SharedHitKind::gear);
    // While the progress shows there is no action button to stop at, so the keyboard goes from the
    // switch straight to the folder.
    EXPECT_EQ(
        shared_focus_order(installing),
        (std::vector<SharedHitKind>{SharedHitKind::switch_button, SharedHitKind::open_folder, SharedHitKind::gear}));
}

}  // namespace
}  // namespace zephrakon::window

// The drawn parts of a window as a real screen-reader client sees them: a window of the
// platform's layer whose drawing area carries a list, a switch, a button and a masked field, and
// one whose card holds a real edit line's place, on an Xvfb, a session bus and an accessibility
// bus of the test's own, read through AT-SPI by pyatspi scripts.
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/ui/edit_control.h"
#include "platform/ui/window_messages.h"
#include "tests/support/reader_display.h"
#include "tests/window/access/fake_access_window.h"
#include "window/access/access_platform_link.h"
#include "window/access/tree_diff.h"

namespace zephrakon::window::access {
namespace {

constexpr std::uint32_t RunActions = platform::WM_APP + 1;

// The window: its parts come from three values, and actions that clients queue change them.
class PartsWindow final : public platform::WindowHandler, public AccessSource {
public:
    PartsWindow() { tree_ = build(); }

    const ElementTree* element_tree() override { return &tree_; }
    void queue_action(const std::string& id, ElementAction action) override
    {
        queued_.emplace_back(id, action);
        (void)post_.post(RunActions, 0, 0);
    }
    void set_scroll_percent(const std::string&, double) override { }
    bool has_keyboard_focus() const override { return true; }

    std::int64_t window_proc(platform::NativeWindow&, std::uint32_t message, std::uint64_t, std::int64_t) override
    {
        if (message == RunActions)
            run_actions();
        return 0;
    }

    void set_post_target(platform::PostTarget target) { post_ = std::move(target); }

    WindowAccess access;
    bool switch_on = true;
    bool switch_shown = true;
    int selected_row = 0;

private:
    [[nodiscard]] ElementTree build() const
    {
        ElementTree tree;
        const std::int32_t list = tree.add(-1, made("list", ElementRole::list, "Sites", {10, 10, 210, 70}));
        const char* rows[] = {"alpha", "beta"};
        for (int i = 0; i < 2; ++i) {
            UiElement row = made(std::string("list/") + rows[i], ElementRole::list_item, rows[i],
                                 {10, 10 + 30 * i, 210, 40 + 30 * i});
            row.selected = selected_row == i;
            row.position_in_set = i + 1;
            row.size_of_set = 2;
            tree.add(list, row);
        }
        if (switch_shown) {
            UiElement toggle = made("wifi", ElementRole::toggle_switch, "Wi-Fi", {10, 80, 110, 110});
            toggle.toggled = switch_on;
            toggle.focusable = true;
            toggle.role_text = "toggle switch";
            tree.add(-1, toggle);
        }
        UiElement button = made("remove", ElementRole::button, "Remove Wi-Fi", {10, 120, 110, 150});
        button.invokable = true;
        button.accelerator = "Ctrl+R";
        tree.add(-1, button);
        UiElement secret = made("password", ElementRole::edit_line, "Password", {10, 160, 210, 190});
        secret.masked = true;
        secret.value = "hunter2";
        tree.add(-1, secret);
        tree.link_children();
        return tree;
    }

    void run_actions()
    {
        for (const auto& [id, action] : std::exchange(queued_, {})) {
            if (id == "wifi" && action == ElementAction::toggle)
                switch_on = !switch_on;
            if (id == "remove" && action == ElementAction::invoke)
                switch_shown = false;
            if (id.rfind("list/", 0) == 0 && action == ElementAction::select)
                selected_row = id == "list/alpha" ? 0 : 1;
        }
        ElementTree old = std::exchange(tree_, build());
        access.raise_changes(diff_element_trees(old, tree_));
        if (!switch_shown && old.index_of("wifi") >= 0)
            access.announce("Wi-Fi removed", Urgency::ordinary, "");
    }

    ElementTree tree_;
    std::vector<std::pair<std::string, ElementAction>> queued_;
    platform::PostTarget post_;
};

// A window whose card holds the place of a real edit line: the card "Ports" with its heading,
// the line "Port" and a button "Drop", which takes the line's place out of the card.
class LinesWindow final : public platform::WindowHandler, public AccessSource {
public:
    LinesWindow() { tree_ = build(); }

    const ElementTree* element_tree() override { return &tree_; }
    void queue_action(const std::string& id, ElementAction action) override
    {
        if (id == "card/drop" && action == ElementAction::invoke)
            (void)post_.post(RunActions, 0, 0);
    }
    void set_scroll_percent(const std::string&, double) override { }
    bool has_keyboard_focus() const override { return true; }

    std::int64_t window_proc(platform::NativeWindow&, std::uint32_t message, std::uint64_t, std::int64_t) override
    {
        if (message == RunActions) {
            line_placed = false;
            ElementTree old = std::exchange(tree_, build());
            access.raise_changes(diff_element_trees(old, tree_));
        }
        return 0;
    }

    void set_post_target(platform::PostTarget target) { post_ = std::move(target); }

    static constexpr int PortLine = 7;
    WindowAccess access;
    bool line_placed = true;

private:
    [[nodiscard]] ElementTree build() const
    {
        ElementTree tree;
        const std::int32_t at = tree.add(-1, made("card", ElementRole::group, "Ports", {10, 10, 310, 130}));
        UiElement title = made("card/title", ElementRole::text, "Ports", {20, 20, 300, 40});
        title.heading_level = 2;
        tree.add(at, title);
        UiElement line = made("card/port", ElementRole::edit_line, "Port", {20, 50, 200, 80});
        line.edit_control = PortLine;
        if (line_placed)
            tree.add(at, line);
        UiElement drop = made("card/drop", ElementRole::button, "Drop", {20, 90, 120, 120});
        drop.invokable = true;
        tree.add(at, drop);
        tree.link_children();
        return tree;
    }

    ElementTree tree_;
    platform::PostTarget post_;
};

class AtkBridgeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loop_ = test::reader_loop(); }

    void SetUp() override { ASSERT_NO_FATAL_FAILURE(test::assert_reader_ready(loop_)); }

    // The window of `parts`, shown, its parts under its drawing area through `link`; null when
    // it can't be made.
    template <typename Parts>
    std::unique_ptr<platform::NativeWindow> open(Parts& parts, AccessPlatformLink& link, const std::string& title)
    {
        auto created = platform::NativeWindow::create(parts, {title, 320, 240, 0, 0, "parts"});
        EXPECT_TRUE(created) << created.error();
        if (!created)
            return nullptr;
        auto window = std::move(*created);
        parts.set_post_target(window->post_target());
        parts.access.attach(&parts, &link);
        link.set_surface(platform::AccessibleSurface::create(*window, link));
        window->set_access_name("Test area");
        window->show(platform::ShowState::normal);
        return window;
    }

    // What the script of this folder printed, run against this process until it ends.
    std::string read(const std::string& script)
    {
        const auto output = folder_.path() / "reader.txt";
        auto reader = test::start_reader(ZEPHRAKON_SOURCE_DIR "/tests/window/access/" + script,
                                         {std::to_string(::getpid())}, output);
        EXPECT_TRUE(reader);
        if (!reader)
            return {};
        EXPECT_TRUE(loop_->run_until([&] { return !reader->running(); }, std::chrono::seconds(40)));
        return test::read_text(output);
    }

    template <typename Parts>
    static void close(Parts& parts, AccessPlatformLink& link, platform::NativeWindow& window)
    {
        link.set_surface(nullptr);
        parts.access.detach();
        window.destroy();
    }

    static inline platform::UiLoop* loop_ = nullptr;
    test::TempFolder folder_;
};

TEST_F(AtkBridgeTest, AScreenReaderReadsTheDrawnPartsActsOnThemAndSeesOneGo)
{
    PartsWindow parts;
    AccessPlatformLink link(parts.access);
    auto window = open(parts, link, "Parts");
    ASSERT_TRUE(window);
    const std::string lines = read("atspi_reader.py");
    EXPECT_EQ(lines,
              "list box Sites [enabled showing]\n"
              "  list item alpha [selected enabled showing]\n"
              "  list item beta [enabled showing]\n"
              "toggle button Wi-Fi [focusable checked enabled showing]\n"
              "push button Remove Wi-Fi [enabled showing]\n"
              "password text Password [enabled showing]\n"
              "selected 1\n"
              "beta selected\n"
              "button at 10 120 100 30\n"
              "hit Remove Wi-Fi\n"
              "button key Ctrl+R\n"
              "password has no text\n"
              "switch actions toggle\n"
              "switch toggled off\n"
              "removed at [1], defunct True\n"
              "added notification Wi-Fi removed [showing]\n"
              "children now Sites,Remove Wi-Fi,Password,Wi-Fi removed\n"
              "switch gone\n");
    EXPECT_FALSE(parts.switch_on) << "the toggle didn't reach the window";
    EXPECT_EQ(parts.selected_row, 1) << "the selection didn't reach the window";
    EXPECT_EQ(lines.find("hunter2"), std::string::npos);
    close(parts, link, *window);
}

// A real edit line whose place is in a card is read there, once, with the card as its parent and
// its element's id; a line that has no place is read under the window as GTK puts it, and a hidden
// one not at all. Once the card gives the place up, the line is back under the window.
TEST_F(AtkBridgeTest, AnEditLineIsReadOnceWhereItsElementStands)
{
    LinesWindow parts;
    AccessPlatformLink link(parts.access);
    auto window = open(parts, link, "Lines");
    ASSERT_TRUE(window);
    auto port = platform::make_edit_line(*window, LinesWindow::PortLine);
    auto loose = platform::make_edit_line(*window, 8);
    auto hidden = platform::make_edit_line(*window, 9);
    port->set_access_name("Port");
    loose->set_access_name("Search");
    hidden->set_access_name("Hidden line");
    port->place({20, 50, 180, 30});
    loose->place({20, 150, 180, 30});
    // The layer above the drawing area and a line's own frame read as unnamed panels.
    EXPECT_EQ(read("edit_line_reader.py"),
              "panel: \n"
              "  panel: Test area\n"
              "    grouping card: Ports\n"
              "      heading card/title: Ports\n"
              "      text card/port: Port\n"
              "      push button card/drop: Drop\n"
              "  panel: \n"
              "    text: Search\n"
              "line Port in Ports, index 1\n"
              "line Search in panel, index 0\n"
              "after drop\n"
              "panel: \n"
              "  panel: Test area\n"
              "    grouping card: Ports\n"
              "      heading card/title: Ports\n"
              "      push button card/drop: Drop\n"
              "  panel: \n"
              "    text: Port\n"
              "  panel: \n"
              "    text: Search\n"
              "line Port in panel, index 0\n"
              "line Search in panel, index 0\n");
    EXPECT_FALSE(parts.line_placed) << "the button's action didn't reach the window";
    close(parts, link, *window);
}

}  // namespace
}  // namespace zephrakon::window::access

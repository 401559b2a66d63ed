// The drawn parts of a window as a real screen-reader client sees them: a window of the
// platform's layer whose drawing area carries a list, a switch, a button and a masked field, on
// an Xvfb, a session bus and an accessibility bus of the test's own, read through AT-SPI by a
// pyatspi script.
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/fs/file_descriptor.h"
#include "platform/process/child_process.h"
#include "platform/ui/ui_loop.h"
#include "platform/ui/window_messages.h"
#include "tests/support/environment_guard.h"
#include "tests/support/first_line.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_display.h"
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
    static UiElement part(std::string id, ElementRole role, std::string name, window::Rect rect)
    {
        UiElement element;
        element.id = std::move(id);
        element.role = role;
        element.name = std::move(name);
        element.rect = rect;
        return element;
    }

    [[nodiscard]] ElementTree build() const
    {
        ElementTree tree;
        const std::int32_t list = tree.add(-1, part("list", ElementRole::list, "Sites", {10, 10, 210, 70}));
        const char* rows[] = {"alpha", "beta"};
        for (int i = 0; i < 2; ++i) {
            UiElement row = part(std::string("list/") + rows[i], ElementRole::list_item, rows[i],
                                 {10, 10 + 30 * i, 210, 40 + 30 * i});
            row.selected = selected_row == i;
            row.position_in_set = i + 1;
            row.size_of_set = 2;
            tree.add(list, row);
        }
        if (switch_shown) {
            UiElement toggle = part("wifi", ElementRole::toggle_switch, "Wi-Fi", {10, 80, 110, 110});
            toggle.toggled = switch_on;
            toggle.focusable = true;
            toggle.role_text = "toggle switch";
            tree.add(-1, toggle);
        }
        UiElement button = part("remove", ElementRole::button, "Remove Wi-Fi", {10, 120, 110, 150});
        button.invokable = true;
        button.accelerator = "Ctrl+R";
        tree.add(-1, button);
        UiElement secret = part("password", ElementRole::edit_line, "Password", {10, 160, 210, 190});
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

std::unique_ptr<platform::ChildProcess> start(const std::string& program, std::vector<std::string> argv,
                                              int stdout_fd = -1)
{
    platform::SpawnRequest request;
    request.program = program;
    request.argv = std::move(argv);
    request.environment = platform::current_environment();
    request.working_dir = "/";
    request.stdout_fd = stdout_fd;
    request.stderr_fd = stdout_fd;  // a failing script shows its trace in the comparison
    std::string error;
    return platform::spawn_child(request, error);
}

// An Xvfb, a session bus with the accessibility bus launcher on it, and GTK opened on them with
// its AT-SPI bridge on: for the whole process, as GTK keeps its first display and bridge.
class AtkBridgeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static test::VirtualDisplay display;
        static test::TempFolder folder;
        static std::unique_ptr<platform::ChildProcess> bus;
        static std::unique_ptr<platform::ChildProcess> launcher;
        static std::optional<platform::UiLoop> loop;
        folder_ = &folder;
        if (!display.ready() || loop)
            return;
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return;
        platform::FileDescriptor read_end(ends[0]);
        platform::FileDescriptor write_end(ends[1]);
        bus = start("/usr/bin/dbus-daemon",
                    {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1",
                     "--address=unix:dir=" + folder.path().string()},
                    write_end.get());
        write_end.reset();
        const std::string address = bus ? test::read_first_line(read_end.get()) : std::string();
        if (address.empty())
            return;
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        ::unsetenv("NO_AT_BRIDGE");
        ::unsetenv("GTK_A11Y");
        // The accessibility bus's socket goes there: a folder of the test's own user.
        ::setenv("XDG_RUNTIME_DIR", folder.path().c_str(), 1);
        launcher = start(BusLauncher, {"at-spi-bus-launcher", "--launch-immediately"});
        std::string error;
        loop = platform::UiLoop::create(error);
        loop_ = loop ? &*loop : nullptr;
    }

    void SetUp() override
    {
        ASSERT_EQ(::access(BusLauncher, X_OK), 0) << "Debian's at-spi2-core isn't installed; scripts/setup installs it";
        ASSERT_EQ(::system("/usr/bin/python3 -c 'import pyatspi' 2>/dev/null"), 0)
            << "Debian's python3-pyatspi isn't installed; scripts/setup installs it";
        ASSERT_NE(loop_, nullptr) << "no display or session bus for GTK";
    }

    static constexpr const char* BusLauncher = "/usr/libexec/at-spi-bus-launcher";
    static inline platform::UiLoop* loop_ = nullptr;
    static inline test::TempFolder* folder_ = nullptr;
};

TEST_F(AtkBridgeTest, AScreenReaderReadsTheDrawnPartsActsOnThemAndSeesOneGo)
{
    PartsWindow parts;
    AccessPlatformLink link(parts.access);
    std::string error;
    auto window = platform::NativeWindow::create(parts, {"Parts", 320, 240, 0, 0, "parts"}, error);
    ASSERT_TRUE(window) << error;
    parts.set_post_target(window->post_target());
    parts.access.attach(&parts, &link);
    link.set_surface(platform::AccessibleSurface::create(*window, link));
    window->set_access_name("Test area");
    window->show(platform::ShowState::normal);

    const auto output = folder_->path() / "reader.txt";
    platform::FileDescriptor out(::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    auto reader =
        start("/usr/bin/python3",
              {"python3", ZEPHRAKON_SOURCE_DIR "/tests/window/access/atspi_reader.py", std::to_string(::getpid())},
              out.get());
    ASSERT_TRUE(reader);
    ASSERT_TRUE(loop_->run_until([&] { return !reader->running(); }, std::chrono::seconds(40)));
    std::ifstream file(output);
    std::stringstream lines;
    lines << file.rdbuf();
    EXPECT_EQ(lines.str(),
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
    EXPECT_EQ(lines.str().find("hunter2"), std::string::npos);
    link.set_surface(nullptr);
    parts.access.detach();
    window->destroy();
}

}  // namespace
}  // namespace zephrakon::window::access

// The pieces of the layer that sit beside the windows: the instance lock, the hand-over socket,
// the clipboard and popup menus.
#include <cerrno>
#include <cstddef>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/channel/channel_socket.h"
#include "platform/fs/file_descriptor.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/desktop_theme.h"
#include "platform/ui/handover_socket.h"
#include "platform/ui/instance_lock.h"
#include "platform/ui/native_window.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/synthetic_input.h"
#include "platform/ui/window_messages.h"
#include "tests/platform/ui/display_fixture.h"
#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::platform {
namespace {

// acquire() has three outcomes: an error, a success holding a lock, and a success holding nothing
// when the instance is locked elsewhere. That is why the result is tested first and its content
// separately.
TEST(InstanceLockTest, SecondLockOfAnInstanceIsHeldElsewhereUntilTheFirstGoes)
{
    test::TempFolder folder;
    auto acquired = InstanceLock::acquire(folder.path(), "test-1");
    ASSERT_TRUE(acquired) << acquired.error();
    // Moved out so that `first` owns the lock and its reset() below releases it.
    std::optional<InstanceLock> first = std::move(*acquired);
    ASSERT_TRUE(first);
    const auto held = InstanceLock::acquire(folder.path(), "test-1");
    ASSERT_TRUE(held) << held.error();
    EXPECT_FALSE(*held);
    // Another instance name in the same folder isn't blocked by the first lock.
    const auto other = InstanceLock::acquire(folder.path(), "test-2");
    ASSERT_TRUE(other) << other.error();
    EXPECT_TRUE(*other);
    first.reset();
    const auto again = InstanceLock::acquire(folder.path(), "test-1");
    ASSERT_TRUE(again) << again.error();
    EXPECT_TRUE(*again);
    // A name with dots and a slash could lead out of the folder, so it is refused as an error and
    // not reported as held.
    const auto bad_name = InstanceLock::acquire(folder.path(), "../x");
    ASSERT_FALSE(bad_name);
    EXPECT_EQ(bad_name.error(), "can't lock the window instance \"../x\": the name isn't letters, digits and -");
    EXPECT_FALSE(InstanceLock::acquire(folder.path() / "missing", "test-3"));
}

// A window program's hand-over socket that never accepts, its queue filled by connections that
// were never taken.
class StuckHandoverSocket {
public:
    // Binds the address that send_handover() connects to for this instance, then fills its queue.
    // If binding or listening fails, full() stays false, which the test has to check before
    // relying on the queue.
    explicit StuckHandoverSocket(const std::string& instance)
        : socket_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        const std::string name = "zephrakon-window-" + std::to_string(current_user_id()) + "-" + instance;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The name starts at byte 1 and byte 0 stays zero, which makes this an abstract Linux
        // address: no file is created and nothing needs removing.
        name.copy(address.sun_path + 1, name.size());
        // Each byte within the size belongs to an abstract name, so trailing zeros must not be
        // counted. For user 1000 and instance "a" the name has 23 characters, giving 2 + 1 + 23 =
        // 26.
        const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        if (::bind(socket_.get(), reinterpret_cast<const sockaddr*>(&address), size) != 0 ||
            ::listen(socket_.get(), 0) != 0)
            return;
        // A non-blocking connect to a full queue fails at once with EAGAIN, where a blocking one
        // would wait. With a backlog of 0 Linux keeps one waiting connection, so the second try
        // normally ends the loop; 64 bounds it if connects fail for another reason.
        for (int tries = 0; tries < 64 && !full_; ++tries) {
            FileDescriptor waiting(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
            if (::connect(waiting.get(), reinterpret_cast<const sockaddr*>(&address), size) == 0)
                waiting_.push_back(std::move(waiting));
            else
                full_ = errno == EAGAIN;
        }
    }

    [[nodiscard]] bool full() const { return full_; }

private:
    FileDescriptor socket_;
    std::vector<FileDescriptor> waiting_;  // connected, never accepted
    bool full_ = false;
};

TEST(SendHandover, RefusalsSayWhatFailed)
{
    // Abstract names are shared by all processes of a network namespace; the process id keeps
    // parallel runs apart.
    const std::string instance = "stuck-" + std::to_string(::getpid());
    StuckHandoverSocket stuck(instance);
    ASSERT_TRUE(stuck.full());
    const struct {
        const char* name;
        std::string instance;
        std::string text;
        std::string refusal;
    } rows[] = {
        {"a name that isn't one", "../x", "",
         "can't hand over to the window program: the instance name or the text isn't acceptable"},
        {"a text too long", instance, std::string(70000, 'x'),
         "can't hand over to the window program: the instance name or the text isn't acceptable"},
        {"nobody listens", instance + "-none", "", "no window program is running"},
        {"the queue stays full", instance, "", "can't reach the window program: its queue of hand-overs stayed full"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The overlong text goes to the instance whose queue is full and still gets the refusal
        // about the text, so that check comes before any attempt to connect.
        const auto sent = send_handover(row.instance, {1, row.text});
        ASSERT_FALSE(sent);
        EXPECT_EQ(sent.error(), row.refusal);
    }
}

class DesktopThemeTest : public test::DisplayTest { };

TEST_F(DesktopThemeTest, GtkThemeDecidesAsGtkReadsIt)
{
    test::EnvironmentGuard environment;
    // No portal to ask: the variable and GTK's settings decide.
    environment.unset("DBUS_SESSION_BUS_ADDRESS");
    const struct {
        const char* name;
        std::optional<std::string> theme;
        bool dark;
    } rows[] = {
        {"the dark variant", "Adwaita:dark", true},
        {"a dark theme's name", "Adwaita-dark", true},
        {"a light theme", "Adwaita", false},
        {"another variant", "Adwaita:hc", false},
        {"empty, as unset", "", false},
        {"unset: GTK's settings", std::nullopt, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The variable keeps its value from one row to the next, so a row without a theme has to
        // unset it explicitly.
        if (row.theme)
            environment.set("GTK_THEME", *row.theme);
        else
            environment.unset("GTK_THEME");
        EXPECT_EQ(desktop_prefers_dark(), row.dark);
    }
}

class HandoverTest : public test::DisplayTest { };

// Counts the window's notifications.
class CountingHandler : public WindowHandler {
public:
    std::int64_t window_proc(NativeWindow&, std::uint32_t message, std::uint64_t, std::int64_t) override
    {
        // The comparison adds 1 for the message number that the test gives to its listener and 0
        // for any other message.
        notices += message == WM_APP + 14;
        return 0;
    }
    int notices = 0;
};

TEST_F(HandoverTest, MessagesReachTheRunningWindowInOrder)
{
    CountingHandler handler;
    auto created = NativeWindow::create(handler, {});
    ASSERT_TRUE(created) << created.error();
    auto window = std::move(*created);
    const std::string instance = "handover-" + std::to_string(::getpid());
    auto nobody = send_handover(instance, {1, ""});
    ASSERT_FALSE(nobody);
    EXPECT_EQ(nobody.error(), "no window program is running");
    // The listener gets a place to post to and a message number: the window is only notified, and
    // the hand-overs themselves are fetched with take_messages().
    auto listening = HandoverListener::create(instance, window->post_target(), WM_APP + 14);
    ASSERT_TRUE(listening) << listening.error();
    auto listener = std::move(*listening);
    // The first listener still holds the instance's address, so a second one is refused instead of
    // taking it over.
    auto twin = HandoverListener::create(instance, window->post_target(), WM_APP + 14);
    ASSERT_FALSE(twin);
    EXPECT_EQ(twin.error(), "another window program listens for hand-overs already");
    auto shown = send_handover(instance, {1, ""});
    ASSERT_TRUE(shown) << shown.error();
    auto backup = send_handover(instance, {3, "/home/me/backup.zip"});
    ASSERT_TRUE(backup) << backup.error();
    std::vector<HandoverMessage> received;
    // Each call takes what has arrived so far, so the messages are gathered over several rounds.
    // At least one notice is required, not one per message.
    ASSERT_TRUE(run_until([&] {
        for (auto& message : listener->take_messages())
            received.push_back(message);
        return received.size() == 2 && handler.notices >= 1;
    }));
    EXPECT_EQ(received[0], (HandoverMessage{1, ""}));
    EXPECT_EQ(received[1], (HandoverMessage{3, "/home/me/backup.zip"}));
    EXPECT_FALSE(send_handover(instance, {1, std::string(70000, 'x')}));
}

// copy_private_text() empties the string it is given, so the expected clipboard text is written
// out again below and not read from `secret`.
TEST_F(HandoverTest, PrivateCopyWipesTheCallersTextAndCarriesTheHint)
{
    std::string secret = "root-password-123";
    ASSERT_TRUE(copy_private_text(secret));
    EXPECT_TRUE(secret.empty());
    EXPECT_EQ(clipboard_text(), std::optional<std::string>("root-password-123"));
    EXPECT_TRUE(clipboard_marked_private());
    // An ordinary copy must also drop the private mark left by the one before.
    ASSERT_TRUE(copy_text("https://hello.localhost"));
    EXPECT_EQ(clipboard_text(), std::optional<std::string>("https://hello.localhost"));
    EXPECT_FALSE(clipboard_marked_private());
}

// Opens a popup menu on a timer and presses keys in it.
class MenuHandler : public WindowHandler {
public:
    // Timer 1 opens the menu and timer 2 types into it. popup_menu() returns only once the menu
    // has closed, so the second timer has to arrive while the first call is still running.
    std::int64_t window_proc(NativeWindow& window, std::uint32_t message, std::uint64_t wparam, std::int64_t) override
    {
        if (message == WM_TIMER && wparam == 1) {
            // Stopped first, or it could fire again while the menu is open and open another.
            window.kill_timer(1);
            // Has to be set before popup_menu(), since nothing after that call runs until a key
            // closes the menu.
            window.set_timer(2, 150);
            chosen = popup_menu(window, entries, 20, 20, false);
            done = true;
        } else if (message == WM_TIMER && wparam == 2) {
            window.kill_timer(2);
            for (std::uint32_t key : keys)
                press_key(window, key);
        }
        return 0;
    }
    std::vector<MenuEntry> entries;
    std::vector<std::uint32_t> keys;
    // Starts at -1 because 0 is a real answer: the menu closed without a choice.
    int chosen = -1;
    bool done = false;
};

TEST_F(HandoverTest, PopupMenuAnswersTheChosenIdOrZero)
{
    struct Row {
        const char* name;
        std::vector<std::uint32_t> keys;
        int chosen;
    };
    // The first Down lands on 11. The second passes over the disabled 12 and the separator and
    // lands on 14, which Return then chooses.
    const Row rows[] = {
        {"first entry", {VK_DOWN, VK_RETURN}, 11},
        {"past the disabled one and the separator", {VK_DOWN, VK_DOWN, VK_RETURN}, 14},
        {"escape", {VK_ESCAPE}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Declared before the window, so it outlives the window that calls it; each row gets a
        // fresh pair.
        MenuHandler handler;
        handler.entries = {{11, "Open in browser"}, {12, "Rename", false}, {0, "", true, false, true}, {14, "Remove"}};
        handler.keys = row.keys;
        auto created = NativeWindow::create(handler, {});
        ASSERT_TRUE(created) << created.error();
        auto window = std::move(*created);
        window->show(ShowState::normal);
        // Opens the menu from within the loop that run_until() drives, 50 ms after the window is
        // shown.
        window->set_timer(1, 50);
        ASSERT_TRUE(run_until([&] { return handler.done; }));
        EXPECT_EQ(handler.chosen, row.chosen);
    }
}

}  // namespace
}  // namespace zephrakon::platform

// The main window's rename dialog as a screen reader meets it: a real zephrakond with one project,
// the window on an Xvfb with a session bus and an accessibility bus of the test's own, and a
// pyatspi script that reads the whole tree, the dialog, and the tree again after the dialog has
// closed, while the test counts the toolkit's warnings.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/ui/modal_dialog.h"
#include "platform/ui/synthetic_input.h"
#include "platform/ui/window_messages.h"
#include "tests/support/reader_display.h"
#include "tests/support/toolkit_warnings.h"
#include "tests/window/main/window_service_test.h"
#include "window/main/main_window.h"

namespace zephrakon::window {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class RenameDialogReaderTest : public test::WindowServiceTest<test::ReaderDisplayTest> {
protected:
    static void SetUpTestSuite()
    {
        test::count_toolkit_warnings();
        test::ReaderDisplayTest::SetUpTestSuite();
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(test::ReaderDisplayTest::SetUp());
        use_private_instance("dialogs", test::RuntimeFolder::the_buses);
        ASSERT_NO_FATAL_FAILURE(start_service());
        const fs::path folder = temp_.path() / "sites" / "shop";
        fs::create_directories(folder);
        std::ofstream(folder / "index.html") << "<h1>Shop</h1>\n";
        ASSERT_EQ(call("projects.add", {{"path", folder.string()}}).value("name", ""), "shop");
    }

    fs::path commands_ = temp_.path() / "commands";
};

// A dialog opened, read, closed, and the tree read again three times: the reader gets no object of
// the closed dialog, so nothing logs an assertion, and the dialog reads by its question.
TEST_F(RenameDialogReaderTest, ReadingTheTreeAfterADialogClosedWarnsOfNothing)
{
    ASSERT_NO_FATAL_FAILURE(open_main(UiLanguage::english, WindowSettings{}));
    ASSERT_TRUE(loop_->run_until([this] { return main_->rows().size() == 1; }, 60s));
    const fs::path output = temp_.path() / "reader.txt";
    auto reader = test::start_reader(ZEPHRAKON_SOURCE_DIR "/tests/window/main/dialog_reader.py",
                                     {std::to_string(::getpid()), commands_.string()}, output);
    ASSERT_TRUE(reader);
    constexpr std::uintptr_t PollTimer = 78;
    main_->set_timer_hook([&](std::uintptr_t id) {
        if (id != PollTimer)
            return false;
        if (test::take_reader_command(commands_) == "close" && platform::shown_dialog() != nullptr)
            platform::press_key(*platform::shown_dialog()->window(), platform::VK_ESCAPE);
        return true;
    });
    main_->native()->set_timer(PollTimer, 20);
    ASSERT_TRUE(loop_->run_until(
        [&] {
            if (test::take_reader_command(commands_) == "rename")
                main_->ask_rename("shop");
            return !reader->running();
        },
        120s));
    main_->native()->kill_timer(PollTimer);
    main_->set_timer_hook({});
    EXPECT_EQ(test::reader_output(output, temp_.path()),
              "frame Rename shop\n"
              "  text New name [enabled focusable] help Letters a–z, digits and -. The address becomes "
              "https://shop.localhost; the old address stops working.\n"
              "  check box Also rename the folder [enabled focusable] help <temp>/sites/shop → shop. Close "
              "editors and terminals that use it first.\n"
              "  push button Rename [focusable]\n"
              "  push button Cancel [enabled focusable]\n"
              "dialog gone: True\n"
              "read the tree again\n");
    EXPECT_EQ(test::toolkit_warnings(), "");
}

}  // namespace
}  // namespace zephrakon::window

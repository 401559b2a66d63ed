// "Add an existing folder…" of the main window under Xvfb against a real zephrakond: the folder
// picker shows once with its title and no hover behind it, the folder picked becomes a project
// (an error notice from before goes), and without a connected service no picker opens at all.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "platform/ui/window_messages.h"
#include "tests/platform/ui/display_fixture.h"
#include "tests/window/main/window_service_test.h"
#include "window/main/main_window.h"

namespace zephrakon::window {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::uintptr_t PickerTimer = 79;
// A timer source of its own: the second ask may run a picker's loop of its own, while the first
// timer's callback would be blocked in it.
constexpr std::uintptr_t AskAgainTimer = 80;

// The file choosers GTK shows.
std::vector<GtkDialog*> shown_choosers()
{
    std::vector<GtkDialog*> found;
    GList* windows = gtk_window_list_toplevels();
    for (GList* window = windows; window != nullptr; window = window->next) {
        if (GTK_IS_FILE_CHOOSER_DIALOG(window->data) && gtk_widget_get_visible(GTK_WIDGET(window->data)))
            found.push_back(GTK_DIALOG(window->data));
    }
    g_list_free(windows);
    return found;
}

// Plays the user at the picker from the window's timer: notes each picker's title, tries a second
// "Add an existing folder…" while one shows (a second picker is closed at once and counted),
// then goes to `folder` and picks it.
class PickerUser {
public:
    PickerUser(MainWindow& main, fs::path folder)
        : main_(main)
        , folder_(std::move(folder))
    {
        main_.set_timer_hook([this](std::uintptr_t id) {
            if (id == AskAgainTimer) {
                main_.native()->kill_timer(AskAgainTimer);
                main_.add_existing_folder();
                asked_again_ = true;
                return true;
            }
            if (id != PickerTimer)
                return false;
            tick();
            return true;
        });
        main_.native()->set_timer(PickerTimer, 50);
    }
    ~PickerUser()
    {
        main_.native()->kill_timer(PickerTimer);
        main_.native()->kill_timer(AskAgainTimer);
        main_.set_timer_hook({});
    }

    std::vector<std::string> titles;
    int second_pickers = 0;
    bool open_while_shown = false;
    bool hover_cleared = false;

private:
    void tick()
    {
        const std::vector<GtkDialog*> choosers = shown_choosers();
        // However a fault goes, the pickers close in the end: the test fails rather than hangs.
        if (++ticks_ > 400) {
            for (GtkDialog* chooser : choosers)
                gtk_dialog_response(chooser, GTK_RESPONSE_CANCEL);
            return;
        }
        if (choosers.empty())
            return;
        if (first_ == nullptr) {
            first_ = choosers.front();
            titles.emplace_back(gtk_window_get_title(GTK_WINDOW(first_)));
            open_while_shown = main_.folder_dialog_open();
            hover_cleared = main_.hover().kind == HitKind::nothing;
            main_.native()->set_timer(AskAgainTimer, 10);
            gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(first_), folder_.c_str());
            return;
        }
        bool others = false;
        for (GtkDialog* chooser : choosers) {
            if (chooser != first_) {
                others = true;
                ++second_pickers;
                gtk_dialog_response(chooser, GTK_RESPONSE_CANCEL);
            }
        }
        if (others || !asked_again_ || std::find(choosers.begin(), choosers.end(), first_) == choosers.end())
            return;
        gchar* current = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(first_));
        const bool there = current != nullptr && folder_ == current;
        g_free(current);
        // The chooser loads the folder in its own time.
        if (there)
            gtk_dialog_response(first_, GTK_RESPONSE_ACCEPT);
    }

    MainWindow& main_;
    fs::path folder_;
    GtkDialog* first_ = nullptr;  // the picker this user answers
    int ticks_ = 0;
    bool asked_again_ = false;
};

class AddFolderDisplay : public test::WindowServiceTest<test::DisplayTest> {
protected:
    void SetUp() override
    {
        test::DisplayTest::SetUp();
        use_private_instance("addfolder");
        ASSERT_NO_FATAL_FAILURE(start_service());
        WindowSettings settings;
        settings.first_run_done = true;
        ASSERT_NO_FATAL_FAILURE(open_main(UiLanguage::english, settings));
        ASSERT_TRUE(until([this] { return main_->snapshot().state == ConnectionState::connected; }));
    }

    bool until(const std::function<bool()>& done)
    {
        return loop_->run_until(
            [&] {
                (void)main_->native()->render();
                return done();
            },
            60s);
    }
};

TEST_F(AddFolderDisplay, ThePickerShowsOnceWithItsTitleAndItsFolderBecomesAProject)
{
    const fs::path folder = temp_.path() / "sites" / "notes";
    fs::create_directories(folder);
    std::ofstream(folder / "index.html") << "<h1>Notes</h1>\n";
    const Rect new_button = new_button_rect(main_->metrics());
    (void)main_->window_proc(
        *main_->native(), platform::WM_MOUSEMOVE, 0,
        platform::make_point((new_button.left + new_button.right) / 2, (new_button.top + new_button.bottom) / 2));
    ASSERT_NE(main_->hover().kind, HitKind::nothing);
    // An error from before goes once a folder is picked: it isn't about the new project.
    main_->show_notice("Couldn't add old: it's gone", true);
    {
        PickerUser user(*main_, folder);
        main_->add_existing_folder();
        EXPECT_EQ(main_->notice().text, "");
        EXPECT_EQ(user.titles, (std::vector<std::string>{"Add an existing folder…"}));
        EXPECT_TRUE(user.open_while_shown);
        EXPECT_TRUE(user.hover_cleared);
        EXPECT_EQ(user.second_pickers, 0);
    }
    EXPECT_FALSE(main_->folder_dialog_open());
    ASSERT_TRUE(until([this] {
        const auto& projects = main_->snapshot().projects;
        return std::any_of(projects.begin(), projects.end(), [](const ProjectInfo& p) { return p.name == "notes"; });
    }));

    // With the service gone nothing opens.
    quit_service();
    ASSERT_TRUE(until([this] { return main_->snapshot().state != ConnectionState::connected; }));
    PickerUser user(*main_, folder);
    main_->add_existing_folder();
    EXPECT_TRUE(user.titles.empty());
}

}  // namespace
}  // namespace zephrakon::window

/*
 * Drives the general settings page through its commands and checks what it shows, stores and
 * reports. The page gets its surroundings from two sides: the host fake holds settings, snapshot
 * and notices, and a set of system functions covers autostart, editors, the clock and opening
 * files or addresses. Most cases use scripted functions; the one on desktop switches uses the real
 * ones on a temporary config folder. Cases that depend on the autostart entry or the found editors
 * call load() first, and those on the Updates card call layout() first.
 */
#include "window/settings/general_page.h"

#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/environment_guard.h"
#include "tests/support/fake_service.h"
#include "tests/support/temp_folder.h"
#include "tests/window/settings/fake_settings_host.h"
#include "window/worker/service_worker.h"

namespace zephrakon::window {
namespace {

namespace fs = std::filesystem;

// The system as a test sets it up: the autostart entry in a temporary config folder.
struct FakeSystem {
    // Differs in case alone from the path the other-copy test puts in its entry.
    std::string own_path = "/opt/zephrakon/Zephrakon";
    std::optional<RunEntry> entry;
    std::string read_error;
    std::string write_error;  // when set, writing the entry fails with it
    // Counts attempts, failed ones included, because it goes up before the error is looked at.
    int writes = 0;
    std::vector<DetectedEditor> editors;
    std::vector<std::string> opened;
    bool open_works = true;
    std::optional<std::string> picked;  // what the program chooser answers

    // The lambdas hold `this`, so the fake must stay in place and outlive the page. They read the
    // fields when called, so a test can change an answer after the page is built.
    GeneralSystem system()
    {
        GeneralSystem made;
        made.detect_editors = [this] { return editors; };
        made.own_program_path = [this] { return own_path; };
        made.read_entry = [this]() -> base::Result<std::optional<RunEntry>> {
            if (!read_error.empty())
                return base::failed(read_error);
            return entry;
        };
        // Behaves like the real store: a successful write replaces `entry`, and turning off
        // empties it, so a later read_entry gives back what was written.
        made.set_entry = [this](bool enable, bool tray) -> base::Result<void> {
            ++writes;
            if (!write_error.empty())
                return base::failed(write_error);
            entry = enable ? std::optional<RunEntry>(RunEntry{own_path, tray, {}}) : std::nullopt;
            return base::succeeded();
        };
        made.choose_program = [this](platform::NativeWindow*) { return picked; };
        made.open_text_file = [](const fs::path&) { return base::succeeded(); };
        made.open_address = [this](std::string_view address) -> base::Result<void> {
            opened.emplace_back(address);
            if (!open_works)
                return base::failed("no browser");
            return base::succeeded();
        };
        // Late on the same day as the one time known below, so a check at 08:15 reads as "today"
        // whatever the real date.
        made.today = [] { return CalendarDate{2026, 12, 27, 23, 0}; };
        // Knows a single text and maps it to the same hour, which keeps the expected line free of
        // the machine's time zone.
        made.local_time_of_utc = [](std::string_view text) -> std::optional<CalendarDate> {
            if (text != "2026-12-27T08:15:00Z")
                return std::nullopt;
            return CalendarDate{2026, 12, 27, 8, 15};
        };
        return made;
    }
};

// Names a control as a click would: `sub` is the row or radio within its group, and -1 stands for
// a control without one.
SettingsItem item(std::uint8_t kind, std::int32_t sub = -1)
{
    return {kind, -1, sub};
}

TEST(GeneralPage, AnEntryForAPathDifferingOnlyInCaseIsAnotherCopyAndAStartModeClickRewritesIt)
{
    test::FakeSettingsHost host;
    FakeSystem fake;
    fake.entry = RunEntry{"/opt/Zephrakon/Zephrakon", false, {}};
    GeneralPage page(host, fake.system());
    page.load();
    // The paths differ in one capital letter, so they are compared exactly, case included.
    EXPECT_TRUE(page.run_entry_elsewhere());
    // The radios show the window setting, not the other copy's flag.
    EXPECT_TRUE(page.start_mode_shown());
    // Radio 0 does two things: it writes an entry for this program's path over the other copy's,
    // and it posts start_in_tray with value 0.
    page.command(item(item_kind::general_start_mode, 0));
    ASSERT_TRUE(page.held_entry().has_value());
    EXPECT_EQ(page.held_entry()->program_path, "/opt/zephrakon/Zephrakon");
    EXPECT_FALSE(page.run_entry_elsewhere());
    EXPECT_EQ(fake.writes, 1);
    ASSERT_EQ(host.results.size(), 1u);
    EXPECT_EQ(host.results[0], std::make_pair(SettingsResult::start_in_tray, std::int64_t{0}));
}

TEST(GeneralPage, ChoicesAlreadyShownSendNothing)
{
    test::FakeSettingsHost host;
    host.settings.language = LanguageChoice::arabic;
    host.settings.theme = ThemeChoice::dark;
    FakeSystem fake;
    GeneralPage page(host, fake.system());
    // Index 2 is Arabic in one group and dark in the other, both already set, so neither click
    // posts a result.
    page.command(item(item_kind::general_lang, 2));
    page.command(item(item_kind::general_theme, 2));
    EXPECT_TRUE(host.results.empty());
    page.command(item(item_kind::general_lang, 1));
    page.command(item(item_kind::general_theme, 1));
    ASSERT_EQ(host.results.size(), 2u);
    EXPECT_EQ(host.results[0], std::make_pair(SettingsResult::language, std::int64_t{1}));
    EXPECT_EQ(host.results[1], std::make_pair(SettingsResult::theme, std::int64_t{1}));
    // The page changes the setting itself as well as posting the result.
    EXPECT_EQ(host.settings.language, LanguageChoice::english);
}

// The desktop's own switch leaves the file in place: the page shows "off", and turning it on
// writes an entry that starts this program.
TEST(GeneralPage, AnEntryTheDesktopSwitchedOffShowsOffAndTurningItOnWritesItAnew)
{
    struct Row {
        const char* name;
        const char* switch_line;
    };
    const Row rows[] = {
        {"GNOME's switch", "X-GNOME-Autostart-enabled=false"},
        {"Hidden", "Hidden=true"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::TempFolder temp;
        test::EnvironmentGuard environment;
        // Must be set before load(): the real functions look for the autostart folder under this
        // path, and without it the test would read and rewrite the user's own entry.
        environment.set("XDG_CONFIG_HOME", temp.path().string());
        environment.set("ZEPHRAKON_INSTANCE", "");
        fs::create_directories(temp.path() / "autostart");
        {
            // The inner scope closes the stream, so the whole file is on disk before the page
            // reads it.
            std::ofstream file(temp.path() / "autostart" / "zephrakon.desktop");
            file << "[Desktop Entry]\nType=Application\nExec=\"/usr/bin/zephrakon-window\" --tray\n"
                 << row.switch_line << "\n";
        }
        test::FakeSettingsHost host;
        auto system = real_general_system(host.language());
        // Matches the Exec line above, so the entry counts as this program's own and the switch
        // line is the one thing that turns it off.
        system.own_program_path = [] { return std::string("/usr/bin/zephrakon-window"); };
        GeneralPage page(host, system);
        page.load();
        // A switched-off entry is held as no entry at all, and it isn't an error, so no notice
        // comes.
        EXPECT_FALSE(page.held_entry().has_value());
        EXPECT_TRUE(host.notices.empty());
        auto element = page.item_element(item(item_kind::general_start));
        ASSERT_TRUE(element.toggled.has_value());
        EXPECT_FALSE(*element.toggled);
        page.command(item(item_kind::general_start));
        // Read back from the disk rather than from the page: an entry is found now, so the line
        // that switched it off no longer counts.
        auto written = run_entry_read();
        ASSERT_TRUE(written) << written.error();
        ASSERT_TRUE(written->has_value());
        EXPECT_TRUE(page.held_entry().has_value());
        // The second click turns it off by deleting the file, not by adding a switch line.
        page.command(item(item_kind::general_start));
        EXPECT_FALSE(fs::exists(temp.path() / "autostart" / "zephrakon.desktop"));
        EXPECT_FALSE(page.held_entry().has_value());
    }
}

// An autostart entry that can't be read or written says why, and the page keeps showing what
// was there.
TEST(GeneralPage, AnAutostartEntryThatFailsSaysWhy)
{
    struct Row {
        const char* name;
        bool read_fails;
    };
    // Both rows put the same error text in a different place, so one expected notice serves for
    // both.
    const Row rows[] = {{"read", true}, {"write", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::FakeSettingsHost host;
        FakeSystem fake;
        fake.entry = RunEntry{fake.own_path, true, {}};
        (row.read_fails ? fake.read_error : fake.write_error) =
            "can't read /home/u/.config/autostart/zephrakon.desktop";
        GeneralPage page(host, fake.system());
        page.load();
        // A failed read has already given its notice in load(); a failed write needs a click,
        // which here tries to turn the entry off.
        if (!row.read_fails) {
            ASSERT_TRUE(host.notices.empty());
            page.command(item(item_kind::general_start));
            EXPECT_EQ(fake.writes, 1);
        }
        ASSERT_FALSE(host.notices.empty());
        EXPECT_EQ(host.notices.back(),
                  std::make_pair(std::string("Couldn't change starting when you log in: can't read "
                                             "/home/u/.config/autostart/zephrakon.desktop"),
                                 true));
        // After a failed read there is nothing to hold. After a failed write the entry is still in
        // place, so the page must go on holding it instead of showing "off".
        EXPECT_EQ(page.held_entry().has_value(), !row.read_fails);
    }
}

TEST(GeneralPage, EditorRowsListTheFoundEditorsAndAChosenOneThatWentAway)
{
    test::FakeSettingsHost host;
    FakeSystem fake;
    // Sublime Text has id 3 and is the only editor found; the chosen id 0 is VS Code, which isn't
    // among them.
    fake.editors = {{3, "/usr/bin/subl"}};
    host.settings.code_editor = {CodeEditorKind::known, 0, {}};
    GeneralPage page(host, fake.system());
    page.load();
    auto rows = page.editor_choices();
    // Four rows: automatic, the chosen but missing VS Code, the found Sublime Text, and the custom
    // program. Without the second, the user's current choice would have no row.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].detail,
              "VS Code when it's installed, else the first found of Cursor, VSCodium, Sublime Text and PhpStorm. "
              "Opens in Sublime Text now.");
    EXPECT_EQ(rows[1].label, "VS Code");
    EXPECT_EQ(rows[1].detail, "Not found on this PC");
    EXPECT_EQ(rows[2].label, "Sublime Text");
    EXPECT_EQ(rows[2].detail, "/usr/bin/subl");
    EXPECT_TRUE(rows[3].custom);
    // The row index and the editor id are different numbers: row 2 is stored as id 3, while the
    // posted result carries the row, 2.
    page.command(item(item_kind::general_editor, 2));
    EXPECT_EQ(host.settings.code_editor, (CodeEditorChoice{CodeEditorKind::known, 3, {}}));
    ASSERT_EQ(host.results.size(), 1u);
    EXPECT_EQ(host.results[0], std::make_pair(SettingsResult::code_editor, std::int64_t{2}));
}

// The chooser lists programs, but a typed name may be a plain file or an unmarked script: that
// one is refused with its notice and the editor choice stays.
TEST(GeneralPage, APickedFileThatIsntAProgramIsRefusedAndTheChoiceStays)
{
    test::TempFolder folder;
    folder.write("notes.txt", "not a program");
    folder.write("script.sh", "#!/bin/sh\n");
    folder.write("editor", "#!/bin/sh\n");
    // The same content as script.sh; the execute permission is the whole difference between the
    // refused and the accepted file.
    fs::permissions(folder / "editor", fs::perms::owner_all);
    const struct {
        const char* name;
        fs::path picked;
        bool taken;
    } rows[] = {
        {"a plain file", folder / "notes.txt", false},
        {"a script not marked as a program", folder / "script.sh", false},
        {"a folder", folder.path(), false},
        {"a program", folder / "editor", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::FakeSettingsHost host;
        FakeSystem fake;
        fake.picked = row.picked.string();
        host.settings.code_editor = {CodeEditorKind::automatic, 0, {}};
        GeneralPage page(host, fake.system());
        page.load();
        auto rows_shown = page.editor_choices();
        // The custom program row is the last one, whatever the number of editors found, and its
        // command asks choose_program for a path.
        page.command(item(item_kind::general_editor, static_cast<std::int32_t>(rows_shown.size() - 1)));
        if (row.taken) {
            EXPECT_EQ(host.settings.code_editor, (CodeEditorChoice{CodeEditorKind::program, 0, row.picked.string()}));
            EXPECT_EQ(host.results.size(), 1u);
            EXPECT_TRUE(host.notices.empty());
            continue;
        }
        // A refusal leaves all three traces clear: the setting is as before, no result is posted,
        // and the error notice is the only one.
        EXPECT_EQ(host.settings.code_editor, (CodeEditorChoice{CodeEditorKind::automatic, 0, {}}));
        EXPECT_TRUE(host.results.empty());
        EXPECT_EQ(host.notices,
                  (std::vector<std::pair<std::string, bool>>{
                      {"Choose a program you can run: a script that isn't marked as a program can't be used.", true}}));
    }
}

TEST(GeneralPage, TheLicencesFileBeginsWithAByteOrderMarkAndNamesGtk)
{
    test::TempFolder temp;
    test::FakeSettingsHost host;
    // The folder isn't there yet, so the command has to make it before it can write the file.
    host.data_folder_value = temp.path() / "data";
    FakeSystem fake;
    GeneralPage page(host, fake.system());
    page.command(item(item_kind::general_licences));
    ASSERT_EQ(host.notices.size(), 1u);
    EXPECT_EQ(host.notices[0], std::make_pair(std::string("The licences are open in the text editor."), false));
    std::ifstream file(temp.path() / "data" / "licences.txt");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The three bytes are the UTF-8 byte order mark; they come before any text, so they are
    // compared at the very start of the file.
    EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(text.find("  GTK 3."), std::string::npos) << text;
}

// Compares whole items, so it finds a control without a sub index; a row or radio inside a group
// wouldn't match.
bool has_item(const GeneralPage& page, std::uint8_t kind)
{
    std::vector<SettingsItem> items;
    page.items(items);
    return std::find(items.begin(), items.end(), item(kind)) != items.end();
}

// The Updates card: What's new only with a plain https notes address, Update now only for a
// ready update; Update now hands the install to the main window and What's new opens the notes.
TEST(GeneralPage, TheUpdatesCardOffersTheNotesAndTheReadyUpdate)
{
    const struct {
        const char* name;
        client::UpdateState state;
        const char* version;
        const char* notes;
        bool notes_shown;
        bool now_shown;
    } rows[] = {
        {"ready with notes", client::UpdateState::ready, "1.3.0", "https://example.org/notes", true, true},
        {"ready with notes over plain http", client::UpdateState::ready, "1.3.0", "http://example.org/notes", false,
         true},
        {"downloading", client::UpdateState::downloading, "1.3.0", "https://example.org/notes", true, false},
        {"no version offered", client::UpdateState::idle, "", "https://example.org/notes", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::FakeSettingsHost host;
        // A reference into the host's snapshot: the page reads these values through snapshot().
        auto& update = host.snapshot_value.update;
        update.state = row.state;
        update.version = row.version;
        // File and size are filled in for every row, so the state, the version and the notes
        // address decide what is offered.
        update.file = "/tmp/Zephrakon-1.3.0-x64.zpk";
        update.size = 52428800;
        update.notes_url = row.notes;
        FakeSystem fake;
        GeneralPage page(host, fake.system());
        (void)page.layout({0, 700, 0});
        EXPECT_EQ(has_item(page, item_kind::general_update_notes), row.notes_shown);
        EXPECT_EQ(has_item(page, item_kind::general_update_now), row.now_shown);
        // Both commands are sent even when their buttons aren't shown: the page must check again
        // and ignore them, or the counts below would be 1 instead of 0.
        page.command(item(item_kind::general_update_now));
        page.command(item(item_kind::general_update_notes));
        EXPECT_EQ(host.results.size(), row.now_shown ? 1u : 0u);
        if (row.now_shown) {
            EXPECT_EQ(host.results[0], std::make_pair(SettingsResult::install_update, std::int64_t{0}));
        }
        // The address goes straight to open_address and posts no result, unlike the install.
        EXPECT_EQ(fake.opened.size(), row.notes_shown ? 1u : 0u);
    }
}

TEST(GeneralPage, TheUpdatesCardSaysWhenItCheckedAndWhyACheckFailed)
{
    test::FakeSettingsHost host;
    auto& update = host.snapshot_value.update;
    // No version is offered yet, so the card has just the last check and its error to tell.
    update.state = client::UpdateState::failed;
    update.current = "0.2.0";
    update.last_checked = "2026-12-27T08:15:00Z";
    update.error = "no answer";
    update.notes_url = "https://example.org/notes";
    FakeSystem fake;
    fake.open_works = false;
    GeneralPage page(host, fake.system());
    (void)page.layout({0, 700, 0});
    // 08:15 falls on the fake's current day, so the line says "today" instead of a date.
    EXPECT_EQ(page.update_checked_line(), "Zephrakon 0.2.0 \u00b7 checked today at 08:15.");
    EXPECT_EQ(page.update_error_line(), "The last check didn't work: no answer");
    // The notes can be opened once a version is offered, so the snapshot is changed and laid out
    // again before the click.
    update.version = "1.3.0";
    update.state = client::UpdateState::ready;
    update.file = "/tmp/Zephrakon-1.3.0-x64.zpk";
    (void)page.layout({0, 700, 0});
    page.command(item(item_kind::general_update_notes));
    // The one notice is about the browser that failed to open; the failed check is told on the
    // card and gives no notice.
    EXPECT_EQ(host.notices,
              (std::vector<std::pair<std::string, bool>>{{"Couldn't open https://example.org/notes", true}}));
}

// Check now turns to its checking state at once, before any answer; the next snapshot's state
// holds again.
TEST(GeneralPage, CheckNowIsCheckingAtOnceUntilTheNextSnapshot)
{
    test::EnvironmentGuard environment;
    test::FakeService service("general-page", [](const nlohmann::json& request) {
        return test::result_reply_for(request, nlohmann::json::object());
    });
    // Comes before the worker is made, so that the worker looks for the fake service and not for
    // one running on this machine.
    environment.set("ZEPHRAKON_INSTANCE", service.instance_value());
    ServiceWorker worker([](std::uint32_t) { return true; }, 0x8002, UiLanguage::english);
    test::FakeSettingsHost host;
    // Check now goes through the worker, which the other tests leave null.
    host.worker_value = &worker;
    auto& update = host.snapshot_value.update;
    update.available = true;
    update.state = client::UpdateState::idle;
    FakeSystem fake;
    GeneralPage page(host, fake.system());
    (void)page.layout({0, 700, 0});
    const auto check = item(item_kind::general_updates);
    ASSERT_TRUE(page.item_element(check).enabled);
    page.command(check);
    // Nothing has updated the snapshot, which still says idle: the checking state is the page's
    // own, laid over it.
    EXPECT_EQ(page.update_status().state, client::UpdateState::checking);
    EXPECT_FALSE(page.update_check_allowed());
    EXPECT_FALSE(page.item_element(check).enabled);
    page.command(check);  // a second click while it runs asks nothing more
    // The snapshot is the same idle one as before. Its arrival is enough to drop the page's own
    // checking state and allow a new check.
    page.on_snapshot(host.snapshot_value, false);
    EXPECT_TRUE(page.update_check_allowed());
    // Ends the worker while the fake service and the page are still there.
    worker.stop();
}

}  // namespace
}  // namespace zephrakon::window

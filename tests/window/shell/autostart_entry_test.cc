/*
 * Checks the autostart entry from three sides: the command line built from a program path, the
 * parsing of such a line, and the desktop file that carries it. The table tests at the start work
 * on plain strings and touch no disk. The tests on the fixture write, read and remove a real file
 * in a temporary folder. The last test goes through the calls that find the entry's place by
 * themselves, so it points the environment at that folder first.
 */
#include "window/shell/autostart_entry.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/process/own_process.h"
#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::window {
namespace {

namespace fs = std::filesystem;

// The instance is what follows "zephrakond-", dash included. That is why "zephrakondx" counts as
// the default instance, and why "other-dev" gets the plain title although it has a dash.
TEST(AutostartEntry, NamesFromTheServiceName)
{
    EXPECT_EQ(instance_from_service_name("zephrakond"), "");
    EXPECT_EQ(instance_from_service_name("zephrakond-dev"), "dev");
    EXPECT_EQ(instance_from_service_name("zephrakondx"), "");
    EXPECT_EQ(window_title("zephrakond"), "Zephrakon");
    EXPECT_EQ(window_title("zephrakond-dev"), "Zephrakon (dev)");
    EXPECT_EQ(window_title("other-dev"), "Zephrakon");
}

// An empty result means that the path was refused. A path passes only when it is absolute and free
// of characters that would change meaning inside the quoted Exec value. A space is fine, because
// the path is always written in quotes. An instance that is too long is handled differently: only
// the argument is dropped and the command is still built.
TEST(AutostartEntry, Command)
{
    const struct {
        const char* name;
        std::string path;
        bool tray;
        const char* service;
        std::string expected;
    } rows[] = {
        {"default instance in the tray", "/opt/zephrakon/Zephrakon", true, "zephrakond",
         "\"/opt/zephrakon/Zephrakon\" --tray"},
        {"default instance, window", "/opt/zephrakon/Zephrakon", false, "zephrakond", "\"/opt/zephrakon/Zephrakon\""},
        {"instance after tray", "/opt/z/Zephrakon", true, "zephrakond-dev",
         "\"/opt/z/Zephrakon\" --tray --instance dev"},
        {"instance without tray", "/opt/z/Zephrakon", false, "zephrakond-dev", "\"/opt/z/Zephrakon\" --instance dev"},
        {"a space in the path", "/home/a b/Zephrakon", false, "zephrakond", "\"/home/a b/Zephrakon\""},
        {"an instance too long for the window is left out", "/z", false,
         "zephrakond-aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "\"/z\""},
        {"empty", "", false, "zephrakond", ""},
        {"relative", "bin/Zephrakon", false, "zephrakond", ""},
        {"one character", "Z", false, "zephrakond", ""},
        {"a quote", "/a\"b", false, "zephrakond", ""},
        {"a line feed", "/a\nb", false, "zephrakond", ""},
        {"a dollar", "/a$HOME", false, "zephrakond", ""},
        {"a backslash", "/a\\b", false, "zephrakond", ""},
        {"a percent", "/a%U", false, "zephrakond", ""},
        {"a backtick", "/a`b`", false, "zephrakond", ""},
        {"not UTF-8", "/a\xff", false, "zephrakond", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(run_entry_command(row.path, row.tray, row.service), row.expected);
    }
}

// A quoted path runs to its closing quote, or to the end of the text if there is none; an unquoted
// one runs to the first space. The words after it are searched for the known arguments and others
// are skipped. So "/opt/my apps/Zephrakon --tray" gives the path "/opt/my", passes over
// "apps/Zephrakon" and still finds the tray argument.
TEST(AutostartEntry, ParseCommand)
{
    const struct {
        const char* name;
        const char* command;
        // No value stands for a command without any program, which is the result for blank and
        // empty text.
        std::optional<RunEntry> expected;
    } rows[] = {
        {"quoted with tray and instance", "\"/opt/z/Zephrakon\" --tray --instance dev",
         RunEntry{"/opt/z/Zephrakon", true, "dev"}},
        {"unquoted cut at the first space", "/opt/my apps/Zephrakon --tray", RunEntry{"/opt/my", true, ""}},
        {"unquoted with arguments", "  /opt/z/Zephrakon --instance\t dev", RunEntry{"/opt/z/Zephrakon", false, "dev"}},
        {"quote never closed", "\"/opt/z/Zephrakon --tray", RunEntry{"/opt/z/Zephrakon --tray", false, ""}},
        {"escapes inside quotes", "\"/opt/\\\"z\\\"/Z\" --tray", RunEntry{"/opt/\"z\"/Z", true, ""}},
        {"arguments right after the quote", "\"/z\"--tray", RunEntry{"/z", true, ""}},
        {"a tab doesn't end an unquoted path", "/z\t--tray", RunEntry{"/z\t--tray", false, ""}},
        {"field codes are ignored", "\"/z\" %U --tray", RunEntry{"/z", true, ""}},
        {"blank", " \t ", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(parse_run_entry_command(row.command), row.expected);
    }
}

// Each test gets its own temporary folder, so an entry written by one is never seen by another.
class AutostartFile : public ::testing::Test {
protected:
    // The fixture doesn't create the "autostart" folder, so the first write in a test has to
    // succeed without it.
    fs::path entry() const { return folder_ / "autostart/zephrakon.desktop"; }

    // The entry as read, or a failure that names the refusal.
    std::optional<RunEntry> read_entry() const
    {
        // Two levels come back: the outer one says whether the file could be read, the inner one
        // whether it holds an entry that is switched on.
        base::Result<std::optional<RunEntry>> read = read_autostart_entry(entry());
        EXPECT_TRUE(read) << read.error();
        // A failed read also ends as no value here, but the expectation above has already marked
        // the test as failed, so it can't pass for a missing entry.
        return read ? *read : std::nullopt;
    }

    test::TempFolder folder_;
};

// The steps build on each other: no file, a first entry, a second one over it, then removal.
TEST_F(AutostartFile, WrittenReadAndRemoved)
{
    // A file that doesn't exist is a normal state, not an error.
    EXPECT_EQ(read_entry(), std::nullopt);

    const base::Result<void> written = write_autostart_entry(entry(), "/opt/z/Zephrakon", true, "zephrakond-dev");
    ASSERT_TRUE(written) << written.error();
    // The whole text is compared, so a change in the order of the keys or in a line end fails here
    // too.
    EXPECT_EQ(test::read_text(entry()),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Zephrakon (dev)\n"
              "Comment=Local web development environment\n"
              "Exec=\"/opt/z/Zephrakon\" --tray --instance dev\n"
              "Terminal=false\n"
              "X-GNOME-Autostart-enabled=true\n");
    EXPECT_EQ(read_entry(), (RunEntry{"/opt/z/Zephrakon", true, "dev"}));

    // The second write has no tray argument and no instance. Anything left over from the longer
    // first entry would show up in the read below.
    const base::Result<void> again = write_autostart_entry(entry(), "/opt/z/Zephrakon", false, "zephrakond");
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(read_entry(), (RunEntry{"/opt/z/Zephrakon", false, ""}));
    // Exactly one file may be in the folder after two writes: the entry itself, with no helper
    // file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "autostart"), fs::directory_iterator()), 1);

    const base::Result<void> removed = remove_autostart_entry(entry());
    ASSERT_TRUE(removed) << removed.error();
    EXPECT_FALSE(fs::exists(entry()));
    EXPECT_TRUE(remove_autostart_entry(entry())) << "removing an entry that isn't there";
}

// The path is judged before the file is touched, so a refused write leaves the earlier entry as it
// was, byte for byte.
TEST_F(AutostartFile, UnwritablePathChangesNothing)
{
    folder_.write("autostart/zephrakon.desktop", "[Desktop Entry]\nExec=/old\n");
    const base::Result<void> written = write_autostart_entry(entry(), "relative/Zephrakon", true, "zephrakond");
    // The test has to stop here if the write succeeds, since the next line reads the error.
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), "Zephrakon's path can't be written in the autostart entry");
    EXPECT_EQ(test::read_text(entry()), "[Desktop Entry]\nExec=/old\n");
}

// Two results look alike but differ. No value means that the entry is switched off, by Hidden or
// by the GNOME key. An empty RunEntry means that the entry is on but names no program, as when
// Exec is missing or blank.
TEST_F(AutostartFile, EntriesAsTheDesktopLeavesThem)
{
    const struct {
        const char* name;
        const char* text;
        std::optional<RunEntry> expected;
    } rows[] = {
        {"switched off with Hidden", "[Desktop Entry]\nExec=\"/z\" --tray\nHidden=true\n", std::nullopt},
        {"switched off by GNOME", "[Desktop Entry]\nExec=/z\nX-GNOME-Autostart-enabled=false\n", std::nullopt},
        {"Hidden false", "[Desktop Entry]\nHidden=false\nExec=/z --tray\n", RunEntry{"/z", true, ""}},
        {"spaces around the equals sign and CR LF", "[Desktop Entry]\r\nExec = \"/z\" --tray\r\n",
         RunEntry{"/z", true, ""}},
        {"escaped spaces", "[Desktop Entry]\nExec=\"/a\\sb/z\"\n", RunEntry{"/a b/z", false, ""}},
        {"keys of another group are not read",
         "[Desktop Entry]\nExec=/z\n[Desktop Action x]\nExec=/other\nHidden=true\n", RunEntry{"/z", false, ""}},
        {"comments are skipped", "[Desktop Entry]\n# Hidden=true\nExec=/z\n", RunEntry{"/z", false, ""}},
        {"no Exec line", "[Desktop Entry]\nName=x\n", RunEntry{}},
        {"blank Exec", "[Desktop Entry]\nExec=\n", RunEntry{}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row replaces the same file, so its result depends on its own text alone.
        folder_.write("autostart/zephrakon.desktop", row.text);
        EXPECT_EQ(read_entry(), row.expected);
    }
}

TEST_F(AutostartFile, UnreadableEntryGivesAnError)
{
    // A folder at the entry's path exists but can't be read as a file. Unlike a file without read
    // permission, it gives the same failure when the tests run as root.
    fs::create_directories(entry());
    const base::Result<std::optional<RunEntry>> read = read_autostart_entry(entry());
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), "can't read " + entry().string());
}

// The calls here take no path, so the environment alone decides which file they use. The order
// matters: each block starts from the variables that the one before it left.
TEST_F(AutostartFile, TheRunningProgramsEntry)
{
    test::EnvironmentGuard environment;
    // Set before any entry is written, since otherwise the calls below would work on the autostart
    // folder of whoever runs the tests.
    environment.set("XDG_CONFIG_HOME", folder_.path().string());
    environment.set("ZEPHRAKON_INSTANCE", "dev");
    // The file name comes from the service name, not from ZEPHRAKON_INSTANCE. Each instance has a
    // file of its own, so both can start with the desktop.
    EXPECT_EQ(autostart_entry_path("zephrakond-dev"), folder_ / "autostart/zephrakon-dev.desktop");
    EXPECT_EQ(autostart_entry_path("zephrakond"), folder_ / "autostart/zephrakon.desktop");

    // The first argument switches the entry on or off, the second asks for the tray.
    const base::Result<void> set = run_entry_set(true, true);
    ASSERT_TRUE(set) << set.error();
    const base::Result<std::optional<RunEntry>> read = run_entry_read();
    ASSERT_TRUE(read) << read.error();
    ASSERT_TRUE(read->has_value());
    // The program that registers itself is the running one, which here is the test program.
    EXPECT_EQ((*read)->program_path, platform::own_program_path()->string());
    EXPECT_TRUE((*read)->tray);
    EXPECT_EQ((*read)->instance, "dev");
    // Switching off deletes the file, whatever the tray argument says.
    ASSERT_TRUE(run_entry_set(false, true));
    EXPECT_FALSE(fs::exists(folder_ / "autostart/zephrakon-dev.desktop"));
    const base::Result<std::optional<RunEntry>> gone = run_entry_read();
    ASSERT_TRUE(gone) << gone.error();
    EXPECT_EQ(*gone, std::nullopt);

    // A relative XDG_CONFIG_HOME is passed over, and the path falls back to ".config" under HOME.
    environment.set("XDG_CONFIG_HOME", "relative");
    environment.set("HOME", (folder_ / "home").string());
    EXPECT_EQ(autostart_entry_path("zephrakond"), folder_ / "home/.config/autostart/zephrakon.desktop");
    // With HOME gone as well and XDG_CONFIG_HOME still relative, no folder is left: the path has
    // no value and switching on reports an error.
    environment.unset("HOME");
    EXPECT_EQ(autostart_entry_path("zephrakond"), std::nullopt);
    const base::Result<void> nowhere = run_entry_set(true, false);
    ASSERT_FALSE(nowhere);
    EXPECT_EQ(nowhere.error(), "there's no folder for the autostart entry (XDG_CONFIG_HOME or HOME)");
}

}  // namespace
}  // namespace zephrakon::window

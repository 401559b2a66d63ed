/*
 * Exercises the window's settings from JSON text up to the file in the data folder, using real
 * files in a temporary folder. Reading is forgiving: bad values fall back to defaults key by key,
 * and an unusable file gives a damaged flag. Saving merges the settings into what the file already
 * holds, and first moves a damaged file to a free name so that its content isn't lost. If that
 * move is impossible, the save fails and the file stays as it was.
 */
#include "window/shell/window_settings.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::window {
namespace {

namespace fs = std::filesystem;

// The exact bytes of a first save: keys in alphabetical order, two-space indents and a final
// newline. LanguageChoice::system is written as "windows", and first_run_done is absent because it
// is false.
constexpr const char* DefaultsFile = R"({
  "close": "tray",
  "code_editor": "auto",
  "language": "windows",
  "start_in_tray": true,
  "theme": "windows"
}
)";

class WindowSettingsFile : public ::testing::Test {
protected:
    fs::path path() const { return folder_ / "window.json"; }

    test::TempFolder folder_;
};

TEST_F(WindowSettingsFile, NoFileGivesTheDefaultsAndTheFirstSaveWritesThem)
{
    // Neither data nor sub exists yet, so the save has to create the folders as well as the file.
    const fs::path nested = folder_ / "data/sub/window.json";
    const WindowSettingsLoad load = read_window_settings(nested);
    // A missing file is the normal first start and must not count as damage, or the first save
    // would try to set something aside.
    EXPECT_FALSE(load.damaged);
    EXPECT_EQ(load.settings, WindowSettings{});
    EXPECT_EQ(load.settings.language, LanguageChoice::system);
    EXPECT_TRUE(load.settings.start_in_tray);

    fs::path kept;
    std::string error;
    ASSERT_TRUE(test::kept(save_window_settings(nested, WindowSettings{}, kept), error)) << error;
    // The path is filled only when a damaged file was moved away; here there was none.
    EXPECT_TRUE(kept.empty());
    EXPECT_EQ(test::read_text(nested), DefaultsFile);
}

TEST_F(WindowSettingsFile, ReadingKeys)
{
    using Change = void (*)(WindowSettings&);
    // Each row states only its difference from the defaults. A value of the wrong type, in the
    // wrong case or unknown leaves its own key at the default, so "Quit" doesn't quit and the text
    // "false" doesn't turn start_in_tray off.
    const struct {
        const char* name;
        const char* text;
        Change change;  // from the defaults to the expected settings
    } rows[] = {
        {"follow the system, dark", R"({"language": "windows", "theme": "dark"})",
         [](WindowSettings& s) { s.theme = ThemeChoice::dark; }},
        {"Central Kurdish, light", R"({"language": "ku", "theme": "light"})",
         [](WindowSettings& s) {
             s.language = LanguageChoice::central_kurdish;
             s.theme = ThemeChoice::light;
         }},
        {"English", R"({"language": "en"})", [](WindowSettings& s) { s.language = LanguageChoice::english; }},
        {"a number as language", R"({"language": 2})", [](WindowSettings&) {}},
        {"start_in_tray as text keeps true", R"({"start_in_tray": "false"})", [](WindowSettings&) {}},
        {"start_in_tray false", R"({"start_in_tray": false})", [](WindowSettings& s) { s.start_in_tray = false; }},
        {"close quit in capitals", R"({"close": "Quit"})", [](WindowSettings&) {}},
        {"close quit, first run done", R"({"close": "quit", "first_run_done": true})",
         [](WindowSettings& s) {
             s.close_quits = true;
             s.first_run_done = true;
         }},
        {"first_run_done as a number", R"({"first_run_done": 1})", [](WindowSettings&) {}},
        {"a known editor", R"({"code_editor": "cursor"})",
         [](WindowSettings& s) {
             // Known editors are stored by their index in a list: "cursor" is 1, and "phpstorm"
             // further down is 4.
             s.code_editor = {CodeEditorKind::known, 1, ""};
         }},
        {"an editor id in capitals", R"({"code_editor": "VSCode"})", [](WindowSettings&) {}},
        {"a program path", R"({"code_editor": {"path": "/opt/ed/ed"}})",
         [](WindowSettings& s) {
             s.code_editor = {CodeEditorKind::program, 0, "/opt/ed/ed"};
         }},
        {"an empty program path", R"({"code_editor": {"path": ""}})", [](WindowSettings&) {}},
        {"an array", "[1, 2]", [](WindowSettings&) {}},
        {"not JSON", "{", [](WindowSettings&) {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WindowSettings expected;
        row.change(expected);
        EXPECT_EQ(parse_window_settings(row.text), expected);
    }
}

TEST_F(WindowSettingsFile, WrittenKeys)
{
    WindowSettings settings;
    settings.language = LanguageChoice::central_kurdish;
    settings.theme = ThemeChoice::light;
    settings.close_quits = true;
    settings.start_in_tray = false;
    settings.first_run_done = true;
    // The byte 0xFF is not valid UTF-8. It is written as the replacement character U+FFFD instead
    // of making the save fail, and the quote is escaped.
    settings.code_editor = {CodeEditorKind::program, 0, "/opt/\xff\"ed"};
    // The second argument is the JSON to merge into. An array has no keys to carry over, so the
    // output holds just the settings.
    EXPECT_EQ(window_settings_json(settings, nlohmann::json::array()), R"({
  "close": "quit",
  "code_editor": {
    "path": "/opt/�\"ed"
  },
  "first_run_done": true,
  "language": "ku",
  "start_in_tray": false,
  "theme": "light"
}
)");
    EXPECT_EQ(parse_window_settings(window_settings_json(settings, nlohmann::json::array())).language,
              LanguageChoice::central_kurdish);
}

TEST_F(WindowSettingsFile, DamagedFiles)
{
    // The quoting around the value takes 9 bytes, so 16384 - 9 letters make a file of exactly
    // 16,384 bytes, the largest one accepted. One more letter makes it damaged although it is
    // still valid JSON.
    const struct {
        const char* name;
        std::string text;
        bool damaged;
    } rows[] = {
        {"an array", "[]", true},
        {"a syntax error", "{\"language\": ", true},
        {"a number", "3", true},
        {"16,384 bytes", "{\"x\": \"" + std::string(16384 - 9, 'a') + "\"}", false},
        {"16,385 bytes", "{\"x\": \"" + std::string(16384 - 8, 'a') + "\"}", true},
        {"an object", "{}", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        folder_.write("window.json", row.text);
        EXPECT_EQ(read_window_settings(path()).damaged, row.damaged);
    }
    // A folder in the file's place can't be read as settings and counts as damaged, not as
    // missing.
    fs::create_directory(folder_ / "folder.json");
    EXPECT_TRUE(read_window_settings(folder_ / "folder.json").damaged);
}

TEST_F(WindowSettingsFile, UnknownKeysSurviveAndFirstRunIsRemovedWhenNotDone)
{
    // zeta and alpha mean nothing to the settings, yet have to come through a save with their
    // nested values intact.
    folder_.write("window.json", R"({"zeta": [1, "é"], "first_run_done": true, "language": "ar", "alpha": {"b": 1}})");
    WindowSettings settings = read_window_settings(path()).settings;
    EXPECT_EQ(settings.language, LanguageChoice::arabic);
    EXPECT_TRUE(settings.first_run_done);
    // False is stored by removing the key, so the old true must disappear from the file, not
    // merely be left alone.
    settings.first_run_done = false;
    settings.theme = ThemeChoice::dark;
    fs::path kept;
    std::string error;
    ASSERT_TRUE(test::kept(save_window_settings(path(), settings, kept), error)) << error;
    EXPECT_EQ(test::read_text(path()), R"({
  "alpha": {
    "b": 1
  },
  "close": "tray",
  "code_editor": "auto",
  "language": "ar",
  "start_in_tray": true,
  "theme": "dark",
  "zeta": [
    1,
    "é"
  ]
}
)");
}

TEST_F(WindowSettingsFile, CodeEditorValueIsKeptWhileItMeansTheSameChoice)
{
    // The extra note isn't part of the parsed choice. Since the path still means the same editor,
    // the save keeps the whole stored object instead of writing a new one.
    folder_.write("window.json", R"({"code_editor": {"path": "/opt/ed", "note": "mine"}})");
    WindowSettings settings = read_window_settings(path()).settings;
    fs::path kept;
    std::string error;
    ASSERT_TRUE(test::kept(save_window_settings(path(), settings, kept), error)) << error;
    EXPECT_NE(test::read_text(path()).find("\"note\": \"mine\""), std::string::npos);

    // A different choice replaces the object completely, and the note goes with it.
    settings.code_editor = {CodeEditorKind::known, 4, ""};
    ASSERT_TRUE(test::kept(save_window_settings(path(), settings, kept), error)) << error;
    EXPECT_NE(test::read_text(path()).find("\"code_editor\": \"phpstorm\""), std::string::npos);
}

TEST_F(WindowSettingsFile, DamagedFileIsKeptUnderAFreeBadName)
{
    // Damaged by size alone, at 16,385 bytes, which gives the copy a long content to compare after
    // the move.
    const std::string damaged = "{\"x\": \"" + std::string(16384 - 8, 'a') + "\"}";
    folder_.write("window.json", damaged);
    folder_.write("window.json.bad", "first");
    folder_.write("window.json.bad.2", "second");
    // The plain .bad name comes first, then numbers from 2. Both are taken here, so the next free
    // one is 3, and the existing copies are left untouched.
    EXPECT_EQ(damaged_copy_name(path()), folder_ / "window.json.bad.3");

    WindowSettings settings;
    settings.language = LanguageChoice::english;
    fs::path kept;
    std::string error;
    ASSERT_TRUE(test::kept(save_window_settings(path(), settings, kept), error)) << error;
    EXPECT_EQ(kept, folder_ / "window.json.bad.3");
    EXPECT_EQ(test::read_text(kept), damaged);
    EXPECT_EQ(test::read_text(folder_ / "window.json.bad"), "first");
    // The new file starts from the given settings alone, since nothing can be merged from a
    // damaged one.
    EXPECT_EQ(read_window_settings(path()).settings.language, LanguageChoice::english);
    EXPECT_FALSE(fs::exists(folder_ / "window.json.new"));
}

TEST_F(WindowSettingsFile, ALinkTakesABadName)
{
    // The link points to nothing, so a check that follows links would call the name free. The link
    // itself has to count as taken.
    fs::create_symlink(folder_ / "nowhere", folder_ / "window.json.bad");
    EXPECT_EQ(damaged_copy_name(path()), folder_ / "window.json.bad.2");
}

TEST_F(WindowSettingsFile, AllBadNamesTakenFailsAndLeavesTheFile)
{
    folder_.write("window.json", "[]");
    folder_.write("window.json.bad", "");
    // Together with the plain .bad name this takes all 999 names that are tried; the search then
    // gives up and returns an empty path.
    for (int number = 2; number <= 999; ++number)
        folder_.write("window.json.bad." + std::to_string(number), "");
    EXPECT_TRUE(damaged_copy_name(path()).empty());

    fs::path kept;
    std::string error;
    // The save is refused before anything is written, because going on would overwrite the only
    // copy of the damaged content.
    EXPECT_FALSE(test::kept(save_window_settings(path(), WindowSettings{}, kept), error));
    EXPECT_EQ(error, "can't keep the damaged " + path().string() + ": too many copies kept already");
    EXPECT_TRUE(kept.empty());
    EXPECT_EQ(test::read_text(path()), "[]");
    EXPECT_FALSE(fs::exists(folder_ / "window.json.new"));
}

TEST_F(WindowSettingsFile, MoveFileNeverReplaces)
{
    folder_.write("a", "a");
    folder_.write("b", "b");
    std::string error;
    // A plain rename on Linux would silently replace the target. The move has to refuse instead,
    // so that a copy kept earlier can't be lost even if its name is taken after the search for a
    // free one.
    EXPECT_FALSE(test::kept(move_file(folder_ / "a", folder_ / "b"), error));
    EXPECT_EQ(error,
              "can't move " + (folder_ / "a").string() + " to " + (folder_ / "b").string() +
                  ": renameat2: File exists");
    EXPECT_EQ(test::read_text(folder_ / "b"), "b");
    EXPECT_TRUE(test::kept(move_file(folder_ / "a", folder_ / "c"), error));
    EXPECT_EQ(test::read_text(folder_ / "c"), "a");
}

TEST_F(WindowSettingsFile, PrefsInTheDataFolder)
{
    // The folder is optional because the environment may name none. The calls below take it in
    // both forms.
    const std::optional<fs::path> data = folder_ / "data";
    EXPECT_EQ(window_prefs_path(data), folder_ / "data/window.json");
    // The folder doesn't exist yet, and reading still gives the defaults without an error.
    EXPECT_EQ(read_window_prefs(data), WindowSettings{});

    folder_.write("data/window.json", "not json");
    WindowSettings settings;
    settings.close_quits = true;
    std::string error;
    std::string kept_name;
    ASSERT_TRUE(test::kept(write_window_prefs(data, settings, kept_name), error)) << error;
    EXPECT_EQ(kept_name, (folder_ / "data/window.json.bad").string());
    EXPECT_TRUE(read_window_prefs(data).close_quits);

    EXPECT_EQ(window_prefs_path(std::nullopt), std::nullopt);
    EXPECT_EQ(read_window_prefs(std::nullopt), WindowSettings{});
    // Without a folder, reading falls back to the defaults but writing reports an error, so lost
    // settings don't go unnoticed. kept_name still holds the .bad path from the save above, so its
    // being empty afterwards shows that the call clears it.
    EXPECT_FALSE(test::kept(write_window_prefs(std::nullopt, settings, kept_name), error));
    EXPECT_EQ(error, "there's no folder for Zephrakon's files (XDG_DATA_HOME or HOME)");
    EXPECT_TRUE(kept_name.empty());
}

}  // namespace
}  // namespace zephrakon::window

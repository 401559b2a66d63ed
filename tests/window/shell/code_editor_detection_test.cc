/*
 * Covers the way from installed editors to the one that is launched. Detection searches a program
 * folder and an application folder, both built in a temporary folder by the fixture, and returns
 * pairs of editor index and path. The choice tests then hand such a list to the resolving calls,
 * mostly with made-up paths, because resolving doesn't look at the disk and only the search for a
 * usable editor does.
 */
#include "window/shell/code_editor_detection.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "core/desktop/desktop_entries.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::window {
namespace {

namespace fs = std::filesystem;

class EditorDetection : public ::testing::Test {
protected:
    // The search knows these two folders only, so editors installed on the machine can't change
    // the results.
    EditorDetection()
    {
        fs::create_directories(bin());
        fs::create_directories(applications());
        search_.program_folders = {bin()};
        search_.application_folders = {applications()};
    }
    fs::path bin() const { return temp_.path() / "bin"; }
    fs::path applications() const { return temp_.path() / "applications"; }
    // Creates a small script, executable or merely readable, and returns its path for the expected
    // results.
    fs::path program(const fs::path& path, bool executable = true)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "#!/bin/sh\n";
        fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read);
        return path;
    }
    void entry(const std::string& name, const std::string& text) { std::ofstream(applications() / name) << text; }

    test::TempFolder temp_;
    EditorSearch search_;
};

// The result is ordered by editor index, not by creation or by source. VSCodium lies outside the
// program folder and is found through its entry alone. Two candidates are left out: "cursor" isn't
// executable, and the PhpStorm entry names a program that doesn't exist.
TEST_F(EditorDetection, FindsEditorsFromTheirEntriesAndThePath)
{
    auto opt_codium = program(temp_.path() / "opt" / "codium" / "bin" / "codium");
    entry("codium.desktop", "[Desktop Entry]\nName=VSCodium\nExec=\"" + opt_codium.string() + "\" --new-window %F\n");
    auto subl = program(bin() / "subl");
    auto code = program(bin() / "code");
    program(bin() / "cursor", false);
    entry("jetbrains-phpstorm.desktop", "[Desktop Entry]\nExec=/nowhere/phpstorm.sh %f\n");
    EXPECT_EQ(detect_editors(search_), (std::vector<DetectedEditor>{{0, code}, {2, opt_codium}, {3, subl}}));
}

// The program comes back without quotes and arguments but isn't looked up: "code" stays a bare
// name. An Exec line outside the [Desktop Entry] group counts as none and gives an empty string.
TEST_F(EditorDetection, DesktopEntryExecLine)
{
    const struct {
        const char* name;
        const char* entry;
        const char* program;
    } rows[] = {
        {"plain", "[Desktop Entry]\nExec=code --unity-launch %F\n", "code"},
        {"quoted", "[Desktop Entry]\r\nExec=\"/opt/Sublime Text/sublime_text\" %F\r\n",
         "/opt/Sublime Text/sublime_text"},
        {"only its own group", "[Desktop Action new]\nExec=other\n[Desktop Entry]\nName=x\n", ""},
        {"no group", "Exec=code\n", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(core::desktop_entry_program(row.entry), row.program);
    }
}

TEST_F(EditorDetection, ResolvingTheChoice)
{
    std::vector<DetectedEditor> detected = {{2, "/usr/bin/codium"}, {4, "/opt/phpstorm/bin/phpstorm.sh"}};
    CodeEditorChoice automatic;
    // A default choice is automatic and takes the first detected editor.
    EXPECT_EQ(resolve_code_editor(automatic, detected), (EditorLaunch{"VSCodium", "/usr/bin/codium"}));
    EXPECT_EQ(resolve_code_editor(automatic, {}), std::nullopt);
    CodeEditorChoice known{CodeEditorKind::known, 4, ""};
    EXPECT_EQ(resolve_code_editor(known, detected), (EditorLaunch{"PhpStorm", "/opt/phpstorm/bin/phpstorm.sh"}));
    known.editor_index = 0;
    // A known editor that wasn't detected gives nothing; no other one is put in its place.
    EXPECT_EQ(resolve_code_editor(known, detected), std::nullopt);

    auto zed = program(bin() / "zed");
    CodeEditorChoice chosen{CodeEditorKind::program, 0, zed.string()};
    EXPECT_EQ(find_usable_code_editor(chosen, {}), (EditorLaunch{"zed", zed}));
    chosen.program_path = (bin() / "missing").string();
    // Resolving names a chosen program even if its file is missing. The usable check on the next
    // line is what turns it down.
    EXPECT_EQ(resolve_code_editor(chosen, {}), (EditorLaunch{"missing", bin() / "missing"}));
    EXPECT_EQ(find_usable_code_editor(chosen, {}), std::nullopt);
    // A bare name is refused although "zed" exists in the fixture's folder: a chosen program needs
    // its full path.
    chosen.program_path = "zed";
    EXPECT_EQ(find_usable_code_editor(chosen, {}), std::nullopt);
    // Backslashes separate folders here too, and the ending is dropped whatever its case.
    EXPECT_EQ(editor_name_from_path("C:\\Tools\\Code.EXE"), "Code");
    EXPECT_EQ(editor_name_by_index(9), "VS Code");
}

}  // namespace
}  // namespace zephrakon::window

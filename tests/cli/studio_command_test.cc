/*
 * Checks how the studio command finds an editor and hands it a folder, and how a folder is
 * recognised as a CMS project. In place of an editor, desktop entries and the PATH lead to shell
 * scripts that record their arguments, so a test can tell which program was started and with what.
 * The fixture moves the home, data and program folders into a temporary one, where each test adds
 * the entries and scripts it needs.
 */
#include "cli/studio_command.h"

#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>

#include "client/cms_studio.h"
#include "core/encodings/text_paths.h"
#include "tests/cli/command_run.h"
#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"
#include "tests/support/wait_until.h"

namespace zephrakon::cli {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Names the core package under require-dev only, so the fixture's site passes as a CMS project
// through its development requirements.
constexpr const char* CmsComposer = R"({"name": "acme/site", "require-dev": {"tollvane/zephcms-core": "^2"}})";

// A stand-in for the editor: it writes the arguments it was given, one a line, to <itself>.args.
fs::path write_recorder(const TempFolder& temp, const std::string& relative)
{
    // The record is written under a temporary name and then renamed, so whoever sees the .args
    // file sees it whole. mv is called by its full path because the fixture's PATH holds nothing
    // but the temporary bin folder.
    const fs::path program = temp.write(
        relative, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args.tmp\" && /bin/mv \"$0.args.tmp\" \"$0.args\"\n");
    fs::permissions(program, fs::perms::owner_all);
    return program;
}

std::string recorded_arguments(const fs::path& program)
{
    const fs::path record = program.string() + ".args";
    // The script may still be running when the command has returned, so its record is waited for.
    if (!test::wait_until([&] { return fs::exists(record); }, std::chrono::seconds(10)))
        return "(never started)";
    return test::read_text(record);
}

class StudioCommand : public ::testing::Test {
protected:
    StudioCommand()
    {
        // No service of this instance runs, so no folder is looked up among registered projects.
        environment_.set("ZEPHRAKON_INSTANCE", test::unique_instance_value("studio"));
        environment_.set("HOME", core::path_to_utf8(temp_ / "home"));
        // The user's own desktop entries lie under XDG_DATA_HOME and the system's under
        // XDG_DATA_DIRS. Both are replaced, so that an editor installed on this computer isn't
        // found through them.
        environment_.set("XDG_DATA_HOME", core::path_to_utf8(temp_ / "home/.local/share"));
        environment_.set("XDG_DATA_DIRS", core::path_to_utf8(temp_ / "system"));
        environment_.set("PATH", core::path_to_utf8(temp_ / "bin"));
        temp_.write("my site/composer.json", CmsComposer);
    }

    void add_entry(const std::string& folder, const std::string& program)
    {
        // The program is written without quotes, so its path must hold no space. The %U is a
        // placeholder for addresses; the recorded arguments show that it isn't passed on as text.
        temp_.write(folder + "/applications/zephcms-studio.desktop",
                    "[Desktop Entry]\nName=ZephCMS Studio\nExec=" + program + " %U\n");
    }

    TempFolder temp_;
    test::EnvironmentGuard environment_;
};

TEST_F(StudioCommand, OpensTheFolderInTheEditorOfTheUsersEntryFirst)
{
    const fs::path user = write_recorder(temp_, "apps/user-studio");
    const fs::path system = write_recorder(temp_, "apps/system-studio");
    // Both entries name a working script, so only the order of the search decides which one
    // starts.
    add_entry("system", core::path_to_utf8(system));
    add_entry("home/.local/share", core::path_to_utf8(user));

    const fs::path site = temp_ / "my site";
    const test::CommandOutcome result = test::run_words({"studio", core::path_to_utf8(site)});
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "Opened my site in ZephCMS Studio.\n");
    EXPECT_EQ(result.code, 0);
    // The folder's name holds a space, and the record has just two lines, so the path arrived as
    // one argument.
    EXPECT_EQ(recorded_arguments(user), "--open\n" + core::path_to_utf8(site) + "\n");
    EXPECT_FALSE(fs::exists(system.string() + ".args"));
}

TEST_F(StudioCommand, EntriesThatNameNoPlainProgramGiveWayToThePath)
{
    const fs::path real = write_recorder(temp_, "apps/real-studio");
    fs::create_symlink(real, temp_ / "apps/linked-studio");
    // The user's entry names a symbolic link and the system's a bare word without a folder.
    // Neither gives a program, so the search goes on to the PATH.
    add_entry("home/.local/share", core::path_to_utf8(temp_ / "apps/linked-studio"));
    add_entry("system", "zephcms-studio");
    const fs::path on_path = write_recorder(temp_, "bin/zephcms-studio");

    EXPECT_EQ(client::find_cms_studio(core::program_search_from_environment()), on_path);
    // The link still leads to an executable script, yet nothing is found now: such an entry is
    // refused outright, not merely ranked below the PATH.
    fs::remove(on_path);
    EXPECT_EQ(client::find_cms_studio(core::program_search_from_environment()), std::nullopt);
}

TEST_F(StudioCommand, SaysWhatIsMissing)
{
    temp_.write("plain/index.php", "<?php");
    // No editor exists in this test, yet the "plain" row complains about the project, so the
    // project is checked before the editor is looked for. Only "my site", which has a fitting
    // composer.json, gets as far as the missing editor.
    const struct {
        const char* name;
        std::vector<std::string> words;
        int code;
        std::string err;
    } rows[] = {
        {"two words", {"studio", "a", "b"}, 2, "Usage: zeph studio [project|folder]\n"},
        {"no composer.json",
         {"studio", core::path_to_utf8(temp_ / "plain")},
         1,
         "plain isn't a ZephCMS project, so Studio can't open it.\n"},
        {"no editor",
         {"studio", core::path_to_utf8(temp_ / "my site")},
         1,
         "ZephCMS Studio isn't installed on this computer.\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const test::CommandOutcome result = test::run_words(row.words);
        EXPECT_EQ(result.code, row.code);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, row.err);
    }
}

TEST(IsCmsProject, ReadsTheNameAndTheRequirements)
{
    TempFolder temp;
    // Package names must match as a whole. "tollvane/zephcms-theme" merely begins like the CMS,
    // and what it requires is the CMS, not the core, so it is false. In the last row the padding
    // alone is 1048576 bytes, so the whole file is over the limit although its JSON is valid and
    // its name is right.
    const struct {
        const char* name;
        std::string composer;
        bool cms;
    } rows[] = {
        {"the CMS itself", R"({"name": "tollvane/zephcms"})", true},
        {"requires the core", R"({"require": {"php": ">=8.2", "tollvane/zephcms-core": "*"}})", true},
        {"requires it for development", CmsComposer, true},
        {"another package", R"({"name": "tollvane/zephcms-theme", "require": {"tollvane/zephcms": "*"}})", false},
        {"require as a list", R"({"require": ["tollvane/zephcms-core"]})", false},
        {"not JSON", "{\"name\": \"tollvane/zephcms\"", false},
        {"not an object", R"(["tollvane/zephcms"])", false},
        {"over 1 MiB", R"({"name": "tollvane/zephcms", "x": ")" + std::string(1048576, 'x') + "\"}", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row overwrites the same file, so the answer has to be read from the disk again each
        // time.
        temp.write("site/composer.json", row.composer);
        EXPECT_EQ(client::is_cms_project(temp / "site"), row.cms);
    }
    // A folder that doesn't exist gives a plain false, not an exception.
    EXPECT_FALSE(client::is_cms_project(temp / "nowhere"));
}

}  // namespace
}  // namespace zephrakon::cli

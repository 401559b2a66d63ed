/*
 * Builds a small package, installs it below a temporary HOME, then runs the removal phase with
 * three notes files. Notes that are missing or name a product that isn't installed give 1 and
 * leave the program in place. Notes with the installed product's code give 0, and both the program
 * and its link in the bin folder go.
 */
#include "window/uninstall/remove_program_run.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/installer/install_places.h"
#include "platform/installer/package_builder.h"
#include "platform/installer/package_install.h"
#include "tests/support/environment_guard.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"
#include "window/uninstall/removal_notes.h"

namespace zephrakon::window {
namespace {

constexpr const char* UpgradeCode = "{6A1B39D2-7C55-4E0A-9A63-2F1D7B8E4C10}";

TEST(RemoveProgramRun, RemovesTheProductTheNotesNameAndNothingElse)
{
    test::TempFolder temp;
    test::EnvironmentGuard environment;
    // Set before default_install_places and the install run, so that the places they work out lie
    // in the temporary folder and not in the real user's home.
    environment.set("HOME", (temp / "home").string());
    for (const char* name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.unset(name);
    std::filesystem::create_directories(temp / "home");
    std::string error;
    const auto places = platform::default_install_places(std::nullopt);
    ASSERT_TRUE(places) << places.error();
    const auto zeph = temp.write("source/zeph", "zeph");
    const std::string code = platform::product_code_for(UpgradeCode, "0.1.0");
    ASSERT_TRUE(
        test::kept(platform::build_package({code, UpgradeCode, "0.1.0"}, {{"zeph", zeph}}, temp / "p.zpk"), error));
    ASSERT_EQ(platform::install_package(temp / "p.zpk", *places, {}), platform::InstallSucceeded);

    // A well-formed code that no install here has used, so the refusal comes from the product and
    // not from reading the notes.
    RemovalNotes notes{"{00000000-0000-0000-0000-000000000001}", 0, 0, 0, "", {}, {}, ""};
    temp.write("other.json", removal_notes_json(notes));
    EXPECT_EQ(remove_program_phase((temp / "other.json").string()), 1);
    EXPECT_EQ(remove_program_phase((temp / "missing.json").string()), 1);
    EXPECT_TRUE(std::filesystem::exists(places->install_folder / "zeph"));

    notes.product = code;
    temp.write("notes.json", removal_notes_json(notes));
    EXPECT_EQ(remove_program_phase((temp / "notes.json").string()), 0);
    EXPECT_FALSE(std::filesystem::exists(places->install_folder / "zeph"));
    EXPECT_FALSE(std::filesystem::is_symlink(places->bin_folder / "zeph"));
}

}  // namespace
}  // namespace zephrakon::window

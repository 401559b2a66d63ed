#include <gtest/gtest.h>

#include "platform/installer/package_builder.h"
#include "platform/installer/product_record.h"
#include "tests/support/environment_guard.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"
#include "window/uninstall/removal_notes.h"

namespace zephrakon::setup {
namespace {

const std::filesystem::path Programs = ZEPHRAKON_BUILD_DIR "/bin";

// The build's own programs packaged as a release, installed quietly, then removed by the removal
// run of the installed window program, as its uninstall screens end.
TEST(Release, InstallsTheBuildsProgramsAndTheWindowProgramRemovesThem)
{
    test::TempFolder temp;
    test::EnvironmentGuard environment;
    environment.set("HOME", (temp / "home").string());
    for (const char* name :
         {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.unset(name);
    std::filesystem::create_directories(temp / "home");
    std::vector<platform::PackageSource> files;
    for (const char* name : {"zeph", "zephrakond", "zephrakon-shim", "Zephrakon", "libzephrakon-setup.so"})
        files.push_back({name, Programs / name});
    const auto package = temp / ("Zephrakon-" ZEPHRAKON_VERSION_TEXT "-x64.zpk");
    std::string error;
    ASSERT_TRUE(platform::build_package({platform::product_code_for(ZEPHRAKON_UPGRADE_CODE, ZEPHRAKON_VERSION_TEXT),
                                         ZEPHRAKON_UPGRADE_CODE, ZEPHRAKON_VERSION_TEXT},
                                        files, package, error))
        << error;

    ASSERT_EQ(test::run_program(Programs / "zephrakon-setup", {"--quiet", package.string()}, {}).exit_code, 0);
    const auto home = temp / "home";
    const auto version = test::run_program(home / ".local/bin/zeph", {"--version"}, {});
    EXPECT_EQ(version.out, "Zephrakon " ZEPHRAKON_VERSION_TEXT "\n");
    const auto record =
        platform::find_related_product(home / ".local/share/zephrakon-installer/products", ZEPHRAKON_UPGRADE_CODE);
    ASSERT_TRUE(record);

    window::RemovalNotes notes{record->product_code, 0, 10, 20, "", {"Your projects folder"}, {}, ""};
    temp.write("remove-program.json", window::removal_notes_json(notes));
    const auto removal = test::run_program(home / ".local/lib/zephrakon/Zephrakon",
                                           {"--remove-program", (temp / "remove-program.json").string()}, {});
    EXPECT_EQ(removal.exit_code, 0) << removal.err;
    EXPECT_FALSE(std::filesystem::exists(home / ".local/lib/zephrakon"));
    EXPECT_FALSE(std::filesystem::is_symlink(home / ".local/bin/zeph"));
    EXPECT_FALSE(std::filesystem::exists(home / ".local/share/applications/zephrakon.desktop"));
    EXPECT_FALSE(std::filesystem::exists(
        platform::product_record_path(home / ".local/share/zephrakon-installer/products", record->product_code)));
}

}  // namespace
}  // namespace zephrakon::setup

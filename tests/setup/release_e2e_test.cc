/*
 * Runs one end-to-end pass over a real release inside a throwaway home folder: package, install,
 * use, remove, then check what is left. The early steps build the state that the closing checks
 * expect to find gone, so most of them assert that their effect is present first. Some steps run
 * as separate programs and others call the client, platform and window libraries directly, and
 * both sides must agree on HOME and the instance name set at the start. The product record read
 * after the install supplies the product code that the removal is checked against.
 */
#include <gtest/gtest.h>

#include "client/service_control.h"
#include "core/ipc/channel_name.h"
#include "platform/installer/package_builder.h"
#include "platform/installer/product_record.h"
#include "tests/support/environment_guard.h"
#include "tests/support/missing_package.h"
#include "tests/support/program_run.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"
#include "window/shell/autostart_entry.h"
#include "window/uninstall/authority_jobs.h"
#include "window/uninstall/data_clean.h"
#include "window/uninstall/removal_notes.h"

namespace zephrakon::setup {
namespace {

const std::filesystem::path Programs = ZEPHRAKON_BUILD_DIR "/bin";

// The database listing of an NSS folder, made first when `make` is set.
std::string nss_listing(const std::filesystem::path& folder, bool make = false)
{
    // The sql: prefix selects NSS's SQLite database format. Prefix and path are quoted together,
    // so a folder with spaces stays one argument.
    const std::string database = test::shell_quote("sql:" + folder.string());
    if (make) {
        // certutil -N doesn't create the folder itself, and the empty password keeps it from
        // prompting, which would hang an unattended run.
        std::filesystem::create_directories(folder);
        (void)test::run_shell_command("certutil -N -d " + database + " --empty-password");
    }
    // Only the output is returned, not the exit code, so callers search the text for the
    // certificate's name.
    return test::run_shell_command("certutil -L -d " + database).output;
}

// Stops the test's own service whatever the test got to.
struct ServiceStop {
    // A destructor also runs when an ASSERT returns early. The object must be declared after the
    // environment guard: locals are destroyed in reverse order, so the stop happens while the
    // test's environment is still in place.
    ~ServiceStop() { (void)client::stop_service(core::ipc::instance_name(), 30000); }
};

// The build's own programs packaged as a release, installed quietly and set up as a user would
// (the authority trusted in Chromium and a Firefox profile, the shims on the PATH, the autostart
// entry), then removed by the uninstall's steps after Remove and the removal run of the installed
// window program, as its uninstall screens end: nothing of it stays but the projects.
TEST(Release, InstallsTheBuildsProgramsAndTheWindowProgramRemovesThem)
{
    test::TempFolder temp;
    test::EnvironmentGuard environment;
    environment.set("HOME", (temp / "home").string());
    // With the XDG variables gone, the base directories fall back to their defaults under HOME,
    // for example .local/share for XDG_DATA_HOME, which is where the checks below look.
    for (const char* name :
         {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.unset(name);
    std::filesystem::create_directories(temp / "home");
    const std::string instance = test::unique_instance_value("release");
    environment.set("ZEPHRAKON_INSTANCE", instance);
    const std::vector<std::pair<std::string, std::string>> ours{{"ZEPHRAKON_INSTANCE", instance}};
    // Checked before anything is built or installed; FAIL returns from the test here.
    if (test::run_shell_command("command -v certutil").exit_code != 0)
        FAIL() << test::missing_package("libnss3-tools");
    std::vector<platform::PackageSource> files;
    // Each name serves twice, as the file's name in the package and as its name in the build's bin
    // folder.
    for (const char* name : {"zeph", "zephrakond", "zephrakon-shim", "Zephrakon", "libzephrakon-setup.so"})
        files.push_back({name, Programs / name});
    const auto package = temp / ("Zephrakon-" ZEPHRAKON_VERSION_TEXT "-x64.zpk");
    std::string error;
    ASSERT_TRUE(
        test::kept(platform::build_package({platform::product_code_for(ZEPHRAKON_UPGRADE_CODE, ZEPHRAKON_VERSION_TEXT),
                                            ZEPHRAKON_UPGRADE_CODE, ZEPHRAKON_VERSION_TEXT},
                                           files, package),
                   error))
        << error;

    ASSERT_EQ(test::run_program(Programs / "zephrakon-setup", {"--quiet", package.string()}, {}).exit_code, 0);
    const auto home = temp / "home";
    const auto version = test::run_program(home / ".local/bin/zeph", {"--version"}, {});
    EXPECT_EQ(version.out, "Zephrakon " ZEPHRAKON_VERSION_TEXT "\n");
    // Read while the product is installed, because the removal deletes the record and its product
    // code is still needed afterwards.
    const auto record =
        platform::find_related_product(home / ".local/share/zephrakon-installer/products", ZEPHRAKON_UPGRADE_CODE);
    ASSERT_TRUE(record);

    // Set up as a user would.
    ServiceStop stop_at_end;
    // IsRelative=1 makes Path relative to the folder of profiles.ini, so p.default is the same
    // folder as firefox below.
    temp.write("home/.mozilla/firefox/profiles.ini", "[Profile0]\nName=default\nIsRelative=1\nPath=p.default\n");
    const auto chromium = home / ".pki/nssdb";
    const auto firefox = home / ".mozilla/firefox/p.default";
    (void)nss_listing(chromium, true);
    (void)nss_listing(firefox, true);
    const auto trusted = test::run_program(home / ".local/bin/zeph", {"trust"}, ours);
    ASSERT_EQ(trusted.exit_code, 0) << trusted.out << trusted.err;
    // Without these two checks, the later ones for a missing certificate would also pass if it had
    // never been added.
    ASSERT_NE(nss_listing(chromium).find("Zephrakon local CA"), std::string::npos);
    ASSERT_NE(nss_listing(firefox).find("Zephrakon local CA"), std::string::npos);
    const auto shims = test::run_program(home / ".local/bin/zeph", {"shims", "install"}, ours);
    ASSERT_EQ(shims.exit_code, 0) << shims.out << shims.err;
    ASSERT_NE(test::read_text(home / ".profile").find("# >>> zephrakon shims >>>"), std::string::npos);
    const auto autostart = window::autostart_entry_path(core::ipc::instance_name());
    ASSERT_TRUE(autostart);
    const base::Result<void> written = window::write_autostart_entry(
        *autostart, (home / ".local/lib/zephrakon/Zephrakon").string(), true, core::ipc::instance_name());
    ASSERT_TRUE(written) << written.error();
    const auto data = home / ".local/share/zephrakon";
    // The content is a placeholder, since this php is never run; it only gives the clean step a
    // runtimes folder to delete.
    temp.write("home/.local/share/zephrakon/runtimes/php-8.3/bin/php", "x");
    temp.write("home/Zephrakon/projects/blog/index.php", "<?php echo 'blog';");

    // Remove, with the runtimes and the databases ticked.
    const auto read = window::read_ca_step("no answer", "unreadable");
    ASSERT_EQ(read.message, "");
    ASSERT_FALSE(read.der.empty());
    ASSERT_EQ(window::remove_ca_step(read.der, "no answer").message, "");
    // 1 | 2 gives 3, so both ticks are set.
    const auto clean = window::clean_step(window::UninstallTicks::from_bits(1 | 2), data);
    ASSERT_EQ(clean.message, "");
    EXPECT_EQ(clean.product_code, record->product_code);

    // The product code from the clean step reaches the removal run through this JSON file, which
    // is written beside the home folder and not in it.
    window::RemovalNotes notes{clean.product_code, 0, 10, 20, "", {"Your projects folder"}, {}, ""};
    temp.write("remove-program.json", window::removal_notes_json(notes));
    // The program deletes the folder it was started from. The checks follow without waiting, so
    // the removal must be complete by the time it exits.
    const auto removal = test::run_program(home / ".local/lib/zephrakon/Zephrakon",
                                           {"--remove-program", (temp / "remove-program.json").string()}, ours);
    EXPECT_EQ(removal.exit_code, 0) << removal.err;
    EXPECT_FALSE(std::filesystem::exists(home / ".local/lib/zephrakon"));
    // is_symlink looks at the link itself. exists would follow it and report false for a link left
    // dangling once its target was deleted.
    EXPECT_FALSE(std::filesystem::is_symlink(home / ".local/bin/zeph"));
    EXPECT_FALSE(std::filesystem::exists(home / ".local/share/applications/zephrakon.desktop"));
    EXPECT_FALSE(std::filesystem::exists(
        platform::product_record_path(home / ".local/share/zephrakon-installer/products", record->product_code)));
    EXPECT_EQ(nss_listing(chromium).find("Zephrakon local CA"), std::string::npos) << nss_listing(chromium);
    EXPECT_EQ(nss_listing(firefox).find("Zephrakon local CA"), std::string::npos) << nss_listing(firefox);
    EXPECT_FALSE(std::filesystem::exists(*autostart));
    // Shorter than the marker searched for earlier, so any leftover line with these words fails
    // the check, not just the opening one.
    EXPECT_EQ(test::read_text(home / ".profile").find("zephrakon shims"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(home / ".config/environment.d/60-zephrakon.conf"));
    EXPECT_FALSE(std::filesystem::exists(data / "runtimes"));
    // Asked before stop_at_end is destroyed, so a stopped service is the removal's doing and not
    // the cleanup's.
    EXPECT_FALSE(client::service_answers(core::ipc::instance_name()));
    // Comparing the text shows that the project file is unchanged as well as present.
    EXPECT_EQ(test::read_text(home / "Zephrakon/projects/blog/index.php"), "<?php echo 'blog';");
}

}  // namespace
}  // namespace zephrakon::setup

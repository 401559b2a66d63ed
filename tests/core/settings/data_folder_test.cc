/*
 * Checks which folder the three environment variables lead to and where each file lies below it.
 * The first test sets or unsets all three for each row of a table, calls locate_data_folder() and
 * compares the answer. The second builds a DataFolder on a fixed root, so it depends on no
 * variable and needs nothing on disk, and compares the paths it and the free functions beside it
 * give.
 */
#include "core/settings/data_folder.h"

#include <gtest/gtest.h>

#include "tests/support/environment_guard.h"

namespace zephrakon::core {
namespace {

// An empty optional for a variable means unset, which isn't the same input as an empty string. In
// expected it means that no folder is found.
struct DataFolderRow {
    const char* name;
    std::optional<std::string> zephrakon_data_dir;
    std::optional<std::string> xdg_data_home;
    std::optional<std::string> home;
    std::optional<std::string> expected;
};

TEST(DataFolder, FollowsTheVariablesInOrder)
{
    // An explicit folder is used as it stands, while the other two get a tail: "/x/data" becomes
    // "/x/data/zephrakon" and "/home/u" becomes "/home/u/.local/share/zephrakon". A relative or
    // empty value is passed over and the next variable is tried, so "zdata" with "/x/data" ends in
    // the XDG folder, and "rel", "" and "home" together end in nothing.
    const DataFolderRow rows[] = {
        {"explicit folder wins", "/srv/zdata/", "/x/data", "/home/u", "/srv/zdata/"},
        {"relative explicit folder is ignored", "zdata", "/x/data", "/home/u", "/x/data/zephrakon"},
        {"empty explicit folder is ignored", "", "/x/data", "/home/u", "/x/data/zephrakon"},
        {"relative XDG_DATA_HOME is ignored", std::nullopt, "data", "/home/u", "/home/u/.local/share/zephrakon"},
        {"relative values that aren't UTF-8 are ignored", "z\xff", "d\xff", "/home/u",
         "/home/u/.local/share/zephrakon"},
        {"home only", std::nullopt, std::nullopt, "/home/u", "/home/u/.local/share/zephrakon"},
        {"nothing usable", "rel", "", "home", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::EnvironmentGuard environment;
        // A missing value has to be unset, not just left alone: otherwise a variable of the shell
        // that runs the tests, such as its real HOME, would decide the row.
        auto apply = [&](const char* variable, const std::optional<std::string>& value) {
            if (value)
                environment.set(variable, *value);
            else
                environment.unset(variable);
        };
        apply("ZEPHRAKON_DATA_DIR", row.zephrakon_data_dir);
        apply("XDG_DATA_HOME", row.xdg_data_home);
        apply("HOME", row.home);
        auto folder = locate_data_folder();
        // Stops the test on a mismatch, so the expected value is read below only when there is
        // one.
        ASSERT_EQ(folder.has_value(), row.expected.has_value());
        if (folder) {
            // The text is compared, so the final slash of "/srv/zdata/" has to come back too.
            EXPECT_EQ(folder->string(), *row.expected);
        }
    }
}

// Every place below the data folder, as the programs and earlier versions find it.
TEST(DataFolder, Layout)
{
    // The root is given directly, so the variables of the first test play no part here.
    const DataFolder folder("/d");
    struct Row {
        const char* name;
        std::filesystem::path path;
        const char* expected;
    };
    // These paths are a contract with files already on disk: changing one means that existing data
    // is no longer found. Job numbers become part of the name, 7 giving "job-7". Saved databases
    // lie beside the backup work folder, not in it. A site and an app may both be called "shop",
    // since their logs lie in different folders.
    const Row rows[] = {
        {"settings", folder.config_file(), "/d/config.json"},
        {"integration", folder.integration_file(), "/d/integration.json"},
        {"window settings", folder.window_settings_file(), "/d/window.json"},
        {"service log", folder.service_log(), "/d/logs/zephrakond.log"},
        {"downloads", folder.downloads(), "/d/downloads"},
        {"runtimes", folder.runtimes(), "/d/runtimes"},
        {"updates", folder.updates(), "/d/updates"},
        {"shims", folder.shims(), "/d/shims"},
        {"templates", folder.templates(), "/d/templates"},
        {"template job", folder.template_job_work(7), "/d/templates/job-7"},
        {"secrets", folder.secrets(), "/d/secrets"},
        {"certificates", folder.certs(), "/d/certs"},
        {"phpMyAdmin", folder.phpmyadmin(), "/d/phpmyadmin"},
        {"web front", folder.web(), "/d/web"},
        {"web logs", folder.web_logs(), "/d/web/logs"},
        {"app logs", folder.web_apps(), "/d/web/apps"},
        {"site logs", site_logs_folder(folder.web()), "/d/web/logs/sites"},
        {"a site's log", site_log_path(folder.web(), "shop"), "/d/web/logs/sites/shop.log"},
        {"the shared sites' log", site_log_path(folder.web(), "_shared"), "/d/web/logs/sites/_shared.log"},
        {"an app's log", app_log_path(folder.web(), "shop"), "/d/web/apps/shop.log"},
        {"web front's temporary files", web_temp_folder(folder.web()), "/d/web/temp"},
        {"a PHP pool's files", php_pool_folder(folder.web(), "shop"), "/d/web/pools/shop"},
        {"command-line PHP", folder.cli_php(), "/d/cli/php"},
        {"PHP custom settings", folder.php_custom_ini("8.4"), "/d/php/8.4/custom.ini"},
        {"Apache custom settings", folder.apache_custom_conf(), "/d/apache/custom.conf"},
        {"Apache final settings", folder.apache_final_conf(), "/d/apache/final-httpd.conf"},
        {"MariaDB custom settings", folder.mariadb_custom_ini("11.4"), "/d/mariadb/11.4/custom.ini"},
        {"database homes", folder.database_homes(), "/d/data"},
        {"MariaDB home", folder.mariadb_home("11.4"), "/d/data/mariadb-11.4"},
        {"backup work", folder.backup_work(), "/d/backups"},
        {"backup job", folder.backup_job_work(12), "/d/backups/job-12"},
        {"interrupted backup work", folder.interrupted_backup_work(), "/d/backups/interrupted"},
        {"saved databases", folder.saved_databases(), "/d/backups-saved"},
        {"runtime list", folder.manifest(), "/d/state/manifest.json"},
        {"runtime list signature", folder.manifest_signature(), "/d/state/manifest.json.sig"},
        {"runtime list state", folder.manifest_state(), "/d/state/manifest-state.json"},
        {"process groups", folder.process_groups(), "/d/state/process-groups"},
        {"computer id", folder.computer_id(), "/d/state/computer-id"},
        {"backup leftovers", folder.backup_leftovers(), "/d/state/backup-leftovers"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The expected text is turned into a path first, and paths are compared element by
        // element.
        EXPECT_EQ(row.path, row.expected);
    }
    EXPECT_EQ(folder.root(), "/d");
    // A fixed value, so this test passes only where the tag is linux-x64.
    EXPECT_EQ(platform_tag(), "linux-x64");
}

}  // namespace
}  // namespace zephrakon::core

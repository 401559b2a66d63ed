/*
 * Plays one long scenario against a single service, in which each command builds on the state the
 * earlier ones left: the settings of PHP 8.2 are shown and changed, then shared sites are switched
 * on and given that PHP. Results are checked in the printed text and also in config.json and the
 * two folders on disk. The order matters, because "used by" reads "nothing" at first and "shared
 * sites" only after the PHP has been picked.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/encodings/text_paths.h"
#include "tests/cli/command_run.h"
#include "tests/support/debian_runtimes.h"
#include "tests/support/environment_guard.h"
#include "tests/support/missing_package.h"
#include "tests/support/service_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"

namespace zephrakon::cli {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// zeph php and zeph shared against the real zephrakond on a private instance, data folder and
// home, with Debian's PHP installed as a runtime.
TEST(PhpAndSharedCommandsE2e, ShowAndChangeTheSettingsThroughTheService)
{
    const std::string version = test::debian_php_version();
    if (version.empty())
        FAIL() << test::missing_package("php8.2-cli and php8.2-cgi");
    // Both folders are declared ahead of the service, so they are destroyed after it and outlive
    // the process that works in them.
    test::TempFolder data;
    test::TempFolder home;
    (void)test::make_debian_php_runtime(data / "runtimes");
    const std::string instance = test::unique_instance_value("phpsh");
    test::ServiceProcess service({instance, data.path(), {}, {{"HOME", core::path_to_utf8(home.path())}}, {}});
    ASSERT_TRUE(service.wait_ready()) << service.error_output();
    // The service got these three values as options; the commands below take them from this
    // environment, so both sides must name the same instance and folders.
    test::EnvironmentGuard environment;
    environment.set("ZEPHRAKON_INSTANCE", instance);
    environment.set("ZEPHRAKON_DATA_DIR", core::path_to_utf8(data.path()));
    environment.set("HOME", core::path_to_utf8(home.path()));

    const auto shown = test::run_words({"php", "8.2"});
    ASSERT_EQ(shown.code, 0) << shown.err;
    EXPECT_TRUE(shown.out.starts_with("PHP 8.2 (" + version + " installed)\n")) << shown.out;
    EXPECT_NE(shown.out.find("    memory_limit                512M\n"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("  used by:        nothing\n"), std::string::npos);

    const auto changed = test::run_words({"php", "8.2", "ini", "memory_limit", "1G"});
    ASSERT_EQ(changed.code, 0) << changed.err;
    EXPECT_NE(changed.out.find("    memory_limit                1G  (changed)\n"), std::string::npos) << changed.out;
    // Reading the file instead of asking the service shows that the change is on disk by the time
    // the command returns.
    const json stored = json::parse(test::read_text(data / "config.json"));
    EXPECT_EQ(stored["php"]["8.2"]["ini"]["memory_limit"], "1G");

    const auto refused = test::run_words({"php", "8.2", "ext", "opcache", "off"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, "opcache is always on\n");

    const auto edit = test::run_words({"php", "8.2", "edit"});
    ASSERT_EQ(edit.code, 0) << edit.err;
    EXPECT_TRUE(fs::is_regular_file(data / "php" / "8.2" / "custom.ini"));

    const auto off = test::run_words({"shared"});
    ASSERT_EQ(off.code, 0) << off.err;
    EXPECT_TRUE(
        off.out.starts_with("Shared sites: off\n  www folder: " + core::path_to_utf8(home / "Zephrakon" / "www")))
        << off.out;

    const auto on = test::run_words({"shared", "on"});
    ASSERT_EQ(on.code, 0) << on.err;
    EXPECT_TRUE(on.out.starts_with("Shared sites: on\n")) << on.out;
    EXPECT_NE(on.out.find("The www folder is empty."), std::string::npos);
    EXPECT_TRUE(fs::is_directory(home / "Zephrakon" / "www"));

    // The site goes into the folder that "shared on" has just made, and the next command has to
    // list it without a restart. The leading line break in "\n  shop" keeps a path that contains
    // the word from matching.
    home.write("Zephrakon/www/shop/index.php", "<?php echo 1;");
    const auto php = test::run_words({"shared", "php", "8.2"});
    ASSERT_EQ(php.code, 0) << php.err;
    EXPECT_NE(php.out.find("  PHP:        8.2\n"), std::string::npos) << php.out;
    EXPECT_NE(php.out.find("\n  shop"), std::string::npos) << php.out;
    EXPECT_NE(test::run_words({"php", "8.2"}).out.find("  used by:        shared sites\n"), std::string::npos);

    const auto bad_web = test::run_words({"shared", "web", "iis"});
    EXPECT_EQ(bad_web.code, 1);
    EXPECT_EQ(bad_web.err, "web must be \"nginx\" or \"apache\"\n");
    // A refused web server must leave the PHP chosen earlier in the saved settings.
    EXPECT_EQ(json::parse(test::read_text(data / "config.json"))["shared"]["php"], "8.2");
}

}  // namespace
}  // namespace zephrakon::cli

/*
 * Checks how the names of PHP's settings are learned: a usable cache file answers at once,
 * otherwise php runs and the names are written there. They come back sorted, so a caller can use a
 * binary search. A failure gives a reason, which the tests read from error through test::kept.
 */
#include "core/php/php_install_probe.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "tests/support/debian_runtimes.h"
#include "tests/support/environment_guard.h"
#include "tests/support/missing_package.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

namespace fs = std::filesystem;

TEST(PhpInstallProbe, LearnsTheSettingNamesOnceAndAnswersFromTheCacheAfterwards)
{
    if (test::debian_php_version().empty())
        FAIL() << test::missing_package("php8.2-cli and php8.2-cgi");
    test::TempFolder data;
    fs::path php = test::make_debian_php_runtime(data / "runtimes");
    fs::path cache = data / "php/8.2/known-ini-8.2.37.json";
    // A cache left by another patch version, which the probe must remove when it writes its own.
    data.write("php/8.2/known-ini-8.2.1.json", "[\"old\"]");
    std::string error;
    auto names = test::kept(probe_php_install(php, cache, 10'000), error);
    ASSERT_TRUE(names) << error;
    EXPECT_TRUE(std::binary_search(names->begin(), names->end(), "memory_limit"));
    EXPECT_TRUE(std::binary_search(names->begin(), names->end(), "opcache.enable"));
    // The two binary searches above can be relied on only if the names are sorted.
    EXPECT_TRUE(std::is_sorted(names->begin(), names->end()));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(cache.parent_path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, (std::vector<std::string>{"known-ini-8.2.37.json"}));  // no temporaries, no older cache
    std::string cached = test::read_text(cache);
    EXPECT_TRUE(cached.starts_with("[\"") && cached.ends_with("\"]"));

    fs::remove(php / "php");  // answered from the cache without php
    EXPECT_EQ(test::kept(probe_php_install(php, cache, 10'000), error), names);
}

TEST(PhpInstallProbe, RunsWithThePoolsEnvironmentNotTheHostsIniFiles)
{
    if (test::debian_php_version().empty())
        FAIL() << test::missing_package("php8.2-cli and php8.2-cgi");
    test::TempFolder data;
    fs::path php = test::make_debian_php_runtime(data / "runtimes");
    // A host ini folder the pools never read; read by the probe, it would stop the probe's script.
    data.write("host-conf.d/host.ini", "disable_functions = file_put_contents\n");
    data.write("host-rc/php.ini", "disable_functions = file_put_contents\n");
    test::EnvironmentGuard environment;
    // PHP finds ini files through both variables, so a probe that passed them on would run without
    // file_put_contents.
    environment.set("PHP_INI_SCAN_DIR", (data / "host-conf.d").string());
    environment.set("PHPRC", (data / "host-rc").string());
    std::string error;
    auto names = test::kept(probe_php_install(php, data / "php/8.2/known-ini-8.2.37.json", 10'000), error);
    ASSERT_TRUE(names) << error;
    EXPECT_TRUE(std::binary_search(names->begin(), names->end(), "memory_limit"));
}

TEST(PhpInstallProbe, CacheFilesAndAMissingProgram)
{
    test::TempFolder php;
    std::string error;
    // This folder has no php program, so the answer can come only from the file: 3 is dropped
    // because it isn't text, the second a is merged and the rest is sorted.
    php.write("known-ini-x.json", R"(["b", "a", 3, "a"])");
    EXPECT_EQ(test::kept(probe_php_install(php.path(), php / "known-ini-x.json", 1000), error),
              (std::vector<std::string>{"a", "b"}));
    // An empty list doesn't count as a cached answer; the probe then looks for php and fails with
    // the reason below.
    php.write("known-ini-x.json", "[]");
    EXPECT_EQ(test::kept(probe_php_install(php.path(), php / "known-ini-x.json", 1000), error), std::nullopt);
    EXPECT_EQ(error, "this PHP has no php program");
    // Valid JSON that isn't an array is refused just like text that isn't JSON.
    EXPECT_EQ(parse_setting_names("{}"), std::nullopt);
    EXPECT_EQ(parse_setting_names("not json"), std::nullopt);
}

}  // namespace
}  // namespace zephrakon::core

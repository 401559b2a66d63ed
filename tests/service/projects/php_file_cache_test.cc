#include "service/projects/php_file_cache.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace zephrakon::service {
namespace {

namespace fs = std::filesystem;

// The folder's listing looks an hour old, so that what is found in it is kept.
void age(const fs::path& folder)
{
    fs::last_write_time(folder, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

// A kept answer never outlives a change of what the folder holds: an added or removed PHP file,
// and a .php link whose target turns from a file into a folder while the folder itself stays the
// same version (the last step leaves the folder as the step before left it).
TEST(PhpFileCache, AKeptAnswerFollowsEveryChangeOfTheFolder)
{
    test::TempFolder temp;
    const fs::path site = temp.path() / "site";
    fs::create_directories(site);
    temp.write("site/index.html", "<p>hi</p>");
    temp.write("elsewhere/lib", "<?php");
    PhpFileCache cache;
    struct Step {
        const char* name;
        std::function<void()> change;
        bool found;
    };
    const std::vector<Step> steps = {
        {"only HTML", [&] { age(site); }, false},
        {"a PHP file added",
         [&] {
             temp.write("site/index.php", "<?php echo 1;");
             age(site);
         },
         true},
        {"the PHP file removed",
         [&] {
             fs::remove(site / "index.php");
             age(site);
         },
         false},
        {"a .php link to a file",
         [&] {
             fs::create_symlink(temp.path() / "elsewhere/lib", site / "lib.php");
             age(site);
         },
         true},
        {"its target turned into a folder",
         [&] {
             fs::remove(temp.path() / "elsewhere/lib");
             fs::create_directories(temp.path() / "elsewhere/lib");
         },
         false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(cache.has_php_file(site, true), step.found);
        EXPECT_EQ(cache.has_php_file(site, true), step.found);
    }
    // A folder that can't be listed gives the fallback, and isn't kept.
    EXPECT_TRUE(cache.has_php_file(temp.path() / "missing", true));
    EXPECT_FALSE(cache.has_php_file(temp.path() / "missing", false));
}

}  // namespace
}  // namespace zephrakon::service

// Where the local runtime feed keeps its packed archives: a folder the user running the tests may
// write in, whoever owns the build folder.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/environment_guard.h"
#include "tests/support/runtime_feed.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::test {
namespace {

// Checks the choice of folder for three kinds of build folder and then for an explicit setting.
// The mode bits used here don't bind root.
TEST(FeedCache, IsAFolderTheUserMayWriteIn)
{
    EnvironmentGuard environment;
    // A value set by whoever runs the tests would otherwise decide the rows below.
    environment.unset("ZEPHRAKON_FEED_CACHE");
    TempFolder temp;
    // Taken from the user database, not from HOME.
    const std::filesystem::path home = ::getpwuid(::geteuid())->pw_dir;
    std::filesystem::create_directories(temp / "own");
    std::filesystem::create_directories(temp / "locked");
    // Made before its parent loses write rights. The cache folder itself stays writable, which
    // sets this case apart from "locked".
    std::filesystem::create_directories(temp / "kept/runtime-feed-cache");
    ::chmod((temp / "kept").c_str(), 0555);
    ::chmod((temp / "locked").c_str(), 0555);
    struct Row {
        const char* name;
        std::filesystem::path build;
        std::filesystem::path cache;
    };
    const Row rows[] = {
        {"the user's own build folder", temp / "own", temp / "own/runtime-feed-cache"},
        {"a build folder the user can't write in", temp / "locked", home / ".cache/zephrakon-runtime-feed"},
        {"its cache made earlier", temp / "kept", temp / "kept/runtime-feed-cache"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(feed_cache_folder(row.build), row.cache);
    }
    // The setting wins even over a build folder that would do.
    environment.set("ZEPHRAKON_FEED_CACHE", (temp / "chosen").string());
    EXPECT_EQ(feed_cache_folder(temp / "own"), temp / "chosen");
    ::chmod((temp / "kept").c_str(), 0755);
    ::chmod((temp / "locked").c_str(), 0755);
}

}  // namespace
}  // namespace zephrakon::test

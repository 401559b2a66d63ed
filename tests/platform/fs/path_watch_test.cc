/*
 * Checks which file system changes PathWatch reports for a watched folder and which folders it
 * refuses to watch. Each row of the first test builds a fresh tree, starts the watch, makes one
 * change and compares changed() with the expected answer. The second test expects watch() to fail
 * with an exact message. The order matters in both: the tree must be complete before watch() is
 * called, or its own set-up could count as a change.
 */
#include "platform/fs/path_watch.h"

#include <cerrno>
#include <fstream>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace zephrakon::platform {
namespace {

namespace fs = std::filesystem;

// What a stat of <outer>/site, of its zephrakon.json or of a folder on the way would show is
// noticed; what it wouldn't show is not, so an idle poll stays answered from what it kept.
TEST(PathWatch, NoticesWhatAStatOfTheFolderItsFileOrTheWayToItWouldShow)
{
    // The change gets the outer folder as an argument because each row has its own temporary
    // folder, unknown when the table is built.
    struct Row {
        const char* name;
        std::function<void(const fs::path& outer)> change;
        bool noticed;
    };
    const fs::path site = "site";
    // Quiet rows matter as much as the others: writing to index.html changes neither the entries
    // of site nor the named file, so it must not be reported.
    const std::vector<Row> rows = {
        {"nothing", [](const fs::path&) {}, false},
        {"an entry added", [&](const fs::path& outer) { std::ofstream(outer / site / "new.txt") << "x"; }, true},
        {"an entry removed", [&](const fs::path& outer) { fs::remove(outer / site / "index.html"); }, true},
        {"an entry renamed",
         [&](const fs::path& outer) { fs::rename(outer / site / "index.html", outer / site / "index.htm"); }, true},
        {"the named file written",
         [&](const fs::path& outer) { std::ofstream(outer / site / "zephrakon.json", std::ios::app) << " "; }, true},
        {"the named file's permissions",
         [&](const fs::path& outer) { fs::permissions(outer / site / "zephrakon.json", fs::perms::owner_read); }, true},
        {"the folder's permissions",
         [&](const fs::path& outer) { fs::permissions(outer / site, fs::perms::owner_read | fs::perms::owner_exec); },
         true},
        {"the folder's time set", [&](const fs::path& outer) { fs::last_write_time(outer / site, {}); }, true},
        {"the folder renamed", [&](const fs::path& outer) { fs::rename(outer / site, outer / "site2"); }, true},
        {"the folder replaced",
         [&](const fs::path& outer) {
             // Afterwards the same path leads to a different, empty folder. A watch that only
             // followed the old one would miss the replacement.
             fs::rename(outer / site, outer / "site.old");
             fs::create_directory(outer / site);
         },
         true},
        {"the folder removed", [&](const fs::path& outer) { fs::remove_all(outer / site); }, true},
        {"a folder above renamed", [](const fs::path& outer) { fs::rename(outer, outer.string() + "-moved"); }, true},
        {"a folder above made unreadable", [](const fs::path& outer) { fs::permissions(outer, fs::perms::none); },
         true},
        {"another file written",
         [&](const fs::path& outer) { std::ofstream(outer / site / "index.html", std::ios::app) << "more"; }, false},
        {"another file's time set",
         [&](const fs::path& outer) { fs::last_write_time(outer / site / "index.html", {}); }, false},
        {"an entry added beside a folder on the way",
         [](const fs::path& outer) { std::ofstream(outer / "beside.txt") << "x"; }, false},
        {"an entry added in a folder beside",
         [](const fs::path& outer) { std::ofstream(outer / "beside" / "new.txt") << "x"; }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::TempFolder temp;
        const fs::path outer = temp / "outer";
        fs::create_directories(outer / site);
        fs::create_directories(outer / "beside");
        std::ofstream(outer / site / "index.html") << "<p>site</p>";
        std::ofstream(outer / site / "zephrakon.json") << "{}";
        base::Result<PathWatch> watch = PathWatch::create();
        ASSERT_TRUE(watch) << watch.error();
        // Only zephrakon.json is named, so of the two files in site its content and permissions
        // count, those of index.html don't.
        const base::Result<void> watched = watch->watch(outer / site, {"zephrakon.json"});
        ASSERT_TRUE(watched) << watched.error();
        // Shows that the watch starts out quiet, so a later true comes from the row's change.
        EXPECT_FALSE(watch->changed());
        row.change(outer);
        EXPECT_EQ(watch->changed(), row.noticed);
        // Asking doesn't use up the answer: the second call must agree with the first, for quiet
        // rows too.
        EXPECT_EQ(watch->changed(), row.noticed) << "a change stays noticed";
        // One row takes all permissions from outer, which would keep the temporary folder from
        // being cleared. Another renames it to outer-moved, so the name that exists now is chosen
        // first.
        fs::permissions(outer.string() + (fs::exists(outer.string() + "-moved") ? "-moved" : ""), fs::perms::owner_all);
    }
}

TEST(PathWatch, RefusesWhatItCantWatchWholly)
{
    test::TempFolder temp;
    fs::create_directories(temp / "real/site");
    fs::create_directory_symlink(temp / "real", temp / "link");
    // The link's target is never created, so the refusal depends on the link itself and not on
    // what it leads to.
    fs::create_symlink(temp / "elsewhere.json", temp / "real/site/zephrakon.json");
    struct Row {
        const char* name;
        fs::path folder;
        std::vector<std::string> files;
        std::string refused;
    };
    // A refusal names the element at fault and not always the path asked for: link/site fails at
    // link, because a link on the way could be pointed elsewhere without the watch noticing.
    const std::vector<Row> rows = {
        {"a missing folder",
         temp / "real/missing",
         {},
         (temp / "real/missing").string() + ": inotify_add_watch: No such file or directory"},
        {"a link", temp / "link", {}, (temp / "link").string() + ": inotify_add_watch: Not a directory"},
        {"a link on the way",
         temp / "link/site",
         {},
         (temp / "link").string() + ": inotify_add_watch: Not a directory"},
        {"a named file that is a link",
         temp / "real/site",
         {"zephrakon.json"},
         (temp / "real/site/zephrakon.json").string() + " is a link"},
        {"a path that isn't full", "real/site", {}, "real/site isn't a full path"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts with a new watch, so nothing kept from a refused folder can affect the
        // next.
        base::Result<PathWatch> watch = PathWatch::create();
        ASSERT_TRUE(watch) << watch.error();
        const base::Result<void> watched = watch->watch(row.folder, row.files);
        ASSERT_FALSE(watched);
        EXPECT_EQ(watched.error(), row.refused);
    }
}

}  // namespace
}  // namespace zephrakon::platform

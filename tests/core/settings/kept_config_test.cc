#include "core/settings/kept_config.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "core/settings/config_file.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

namespace fs = std::filesystem;

// Each change below is followed by two reads: an unchanged, settled file is parsed once and then
// answered from what was kept; one changed by hand is parsed at the next read; one written in the
// last second is parsed again whenever its text differs from the one parsed last, and a missing
// one and a broken one are parsed at every read.
TEST(KeptConfig, ParsesAFileAgainOnlyWhenItsVersionDiffersOrHasNotSettled)
{
    test::TempFolder temp;
    const fs::path file = temp / "config.json";
    int parses = 0;
    KeptConfig kept([&](const fs::path& path) {
        ++parses;
        return load_config(path);
    });
    const auto an_hour_ago = [&] {
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
    };
    struct Row {
        const char* name;
        std::function<void()> change;
        int parses;                            // over the two reads
        std::optional<fs::path> projects_dir;  // none: the reads are refused
        bool kept;                             // the settings are kept for the next read
    };
    const std::vector<Row> rows = {
        {"written and settled",
         [&] {
             temp.write("config.json", R"({"projects_dir":"/srv/aa"})");
             an_hour_ago();
         },
         1, "/srv/aa", true},
        {"unchanged", [] {}, 0, "/srv/aa", true},
        {"in place, the same size and time",
         [&] {
             std::ofstream(file, std::ios::in | std::ios::out) << R"({"projects_dir":"/srv/bb"})";
             an_hour_ago();
         },
         1, "/srv/bb", true},
        {"replaced by another file",
         [&] {
             temp.write("config.new", R"({"projects_dir":"/srv/cc"})");
             fs::last_write_time(temp / "config.new", fs::file_time_type::clock::now() - std::chrono::hours(1));
             fs::rename(temp / "config.new", file);
         },
         1, "/srv/cc", true},
        {"written just now", [&] { temp.write("config.json", R"({"projects_dir":"/srv/dd"})"); }, 1, "/srv/dd", false},
        {"in place just now, the same size",
         [&] { std::ofstream(file, std::ios::in | std::ios::out) << R"({"projects_dir":"/srv/ff"})"; }, 1, "/srv/ff",
         false},
        {"broken",
         [&] {
             temp.write("config.json", "{not json");
             an_hour_ago();
         },
         2, std::nullopt, false},
        {"mended",
         [&] {
             temp.write("config.json", R"({"projects_dir":"/srv/ee"})");
             an_hour_ago();
         },
         1, "/srv/ee", true},
        {"removed", [&] { fs::remove(file); }, 2, fs::path(), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.change();
        parses = 0;
        for (int read = 0; read < 2; ++read) {
            const base::Result<AppConfig> settings = kept.read(file);
            ASSERT_EQ(settings.ok(), row.projects_dir.has_value()) << (settings ? "" : settings.error());
            if (settings) {
                EXPECT_EQ(settings->projects_dir.value_or(fs::path()), *row.projects_dir);
            }
        }
        EXPECT_EQ(parses, row.parses);
        EXPECT_EQ(kept.kept_version(), row.kept ? platform::file_version(file) : std::nullopt);
    }
}

// A reader that only looks is handed what is kept, not a copy; a new version is a new object and
// what was handed before stays as it was read.
TEST(KeptConfig, SharesWhatIsKeptAndNeverChangesIt)
{
    test::TempFolder temp;
    const fs::path file = temp.write("config.json", R"({"projects_dir":"/srv/aa"})");
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
    KeptConfig kept;
    const base::Result<KeptConfig::Shared> first = kept.read_shared(file);
    ASSERT_TRUE(first) << first.error();
    const base::Result<KeptConfig::Shared> again = kept.read_shared(file);
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(again->get(), first->get());

    temp.write("config.json", R"({"projects_dir":"/srv/bbb"})");
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
    const base::Result<KeptConfig::Shared> changed = kept.read_shared(file);
    ASSERT_TRUE(changed) << changed.error();
    EXPECT_NE(changed->get(), first->get());
    EXPECT_EQ((*changed)->projects_dir, fs::path("/srv/bbb"));
    EXPECT_EQ((*first)->projects_dir, fs::path("/srv/aa"));
}

}  // namespace
}  // namespace zephrakon::core

#include "core/runtimes/kept_runtimes.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/debian_runtimes.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

namespace fs = std::filesystem;

// Each change below is followed by two lists: settled folders and markers are read once and then
// answered from what was kept; a marker changed in place, an install or a runtime added or removed
// is read at the next list; a marker written in the last second is read at every list.
TEST(KeptRuntimes, ReadsTheMarkersAgainOnlyWhenAFolderOrMarkerChangedOrHasNotSettled)
{
    test::TempFolder data;
    const fs::path runtimes = data / "runtimes";
    int reads = 0;
    KeptRuntimes kept(runtimes, [&](const fs::path& folder, std::string_view name) {
        ++reads;
        return read_runtime_marker(folder, name);
    });
    // Every folder and file below the data folder modified an hour ago.
    const auto settle = [&] {
        const auto an_hour_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data.path()))
            fs::last_write_time(entry.path(), an_hour_ago);
    };
    const auto install = [&](const std::string& name, const std::string& version) {
        test::write_runtime_marker(runtimes / name / version, name, version);
    };
    const fs::path php_marker = runtime_marker_path(runtimes / "php" / "8.4.16");
    struct Row {
        const char* name;
        std::function<void()> change;
        int reads;  // of markers, over the two lists
        std::vector<std::string> listed;
    };
    const std::vector<Row> rows = {
        {"no runtimes folder", [] {}, 0, {}},
        {"installed and settled",
         [&] {
             install("php", "8.4.16");
             settle();
         },
         1,
         {"php 8.4.16"}},
        {"unchanged", [] {}, 0, {"php 8.4.16"}},
        {"a marker written again in place, the same size",
         [&] {
             test::write_runtime_marker(runtimes / "php" / "8.4.16", "php", "8.4.17");
             settle();
         },
         1,
         {"php 8.4.17"}},
        {"another install",
         [&] {
             install("php", "8.5.1");
             settle();
         },
         2,
         {"php 8.5.1", "php 8.4.17"}},
        {"an install removed",
         [&] {
             fs::remove_all(runtimes / "php" / "8.5.1");
             settle();
         },
         1,
         {"php 8.4.17"}},
        {"another runtime",
         [&] {
             install("mariadb", "11.4.2");
             settle();
         },
         2,
         {"mariadb 11.4.2", "php 8.4.17"}},
        {"a marker written just now", [&] { install("php", "8.4.16"); }, 4, {"mariadb 11.4.2", "php 8.4.16"}},
        {"a marker removed",
         [&] {
             fs::remove(php_marker);
             settle();
         },
         2,
         {"mariadb 11.4.2"}},
        {"the marker back",
         [&] {
             install("php", "8.4.16");
             settle();
         },
         2,
         {"mariadb 11.4.2", "php 8.4.16"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.change();
        reads = 0;
        for (int list = 0; list < 2; ++list) {
            std::vector<std::string> listed;
            for (const InstalledRuntime& runtime : kept.list())
                listed.push_back(runtime.name + " " + runtime.version);
            EXPECT_EQ(listed, row.listed);
        }
        EXPECT_EQ(reads, row.reads);
    }
}

}  // namespace
}  // namespace zephrakon::core

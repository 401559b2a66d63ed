/*
 * Writes marker files into temporary folders and looks at which installs are listed and in what
 * order, which marker contents count, and which folder names are allowed. A valid marker alone
 * isn't enough to be listed: the folder that holds it, and the one above, must have acceptable
 * names too.
 */
#include "core/runtimes/installed_runtimes.h"

#include <gtest/gtest.h>

#include "tests/support/debian_runtimes.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

TEST(InstalledRuntimes, ListsValidMarkersSortedByNameNewestVersionThenVariant)
{
    test::TempFolder runtimes;
    test::write_runtime_marker(runtimes / "php/8.4.16", "php", "8.4.16");
    // Same name and version as the install above, so the variant alone decides their order: none
    // comes before ts.
    test::write_runtime_marker(runtimes / "php/8.4.16-ts", "php", "8.4.16", "ts");
    test::write_runtime_marker(runtimes / "php/8.5.1", "php", "8.5.1");
    test::write_runtime_marker(runtimes / "mariadb/11.4.2", "mariadb", "11.4.2");
    test::write_runtime_marker(runtimes / "php/.staging-8.5.2-1", "php", "8.5.2");  // never an install
    test::write_runtime_marker(runtimes / "PHP/8.1.0", "php", "8.1.0");             // unsafe folder name
    // A link to an install isn't listed. Otherwise php 8.5.1 would appear twice, the second time
    // with the folder name 8.5.9.
    std::filesystem::create_directory_symlink(runtimes / "php/8.5.1", runtimes / "php/8.5.9");

    std::vector<std::string> listed;
    for (const InstalledRuntime& runtime : list_installed_runtimes(runtimes.path()))
        listed.push_back(runtime.name + " " + runtime.version + " " + runtime.variant + " " +
                         runtime.folder.filename().string());
    // The two spaces in a row are an empty variant.
    EXPECT_EQ(listed,
              (std::vector<std::string>{"mariadb 11.4.2  11.4.2", "php 8.5.1  8.5.1", "php 8.4.16  8.4.16",
                                        "php 8.4.16 ts 8.4.16-ts"}));
    // A root that doesn't exist gives an empty list, as one without installs does.
    EXPECT_TRUE(list_installed_runtimes(runtimes / "missing").empty());
}

TEST(InstalledRuntimes, MarkersThatBreakARuleDontCount)
{
    struct Row {
        const char* name;
        std::string marker;
        bool counts;
    };
    // The marker's name must equal the one asked for, which is php throughout. The platform isn't
    // compared, so x does as well as linux-x64. A marker may leave out its variant, but a variant
    // that isn't text spoils it.
    const Row rows[] = {
        {"good", R"({"schema":1,"name":"php","version":"8.4.2","platform":"linux-x64"})", true},
        {"schema true reads as 1", R"({"schema":true,"name":"php","version":"8.4.2","platform":"x"})", true},
        {"schema 1.7 is cut to 1", R"({"schema":1.7,"name":"php","version":"8.4.2","platform":"x"})", true},
        {"schema 2", R"({"schema":2,"name":"php","version":"8.4.2","platform":"x"})", false},
        {"schema as text", R"({"schema":"1","name":"php","version":"8.4.2","platform":"x"})", false},
        {"no schema", R"({"name":"php","version":"8.4.2","platform":"x"})", false},
        {"another name", R"({"schema":1,"name":"node","version":"8.4.2","platform":"x"})", false},
        {"version a number", R"({"schema":1,"name":"php","version":8,"platform":"x"})", false},
        {"four-part version", R"({"schema":1,"name":"php","version":"8.4.2.1","platform":"x"})", false},
        {"variant of the wrong type", R"({"schema":1,"name":"php","version":"8.4.2","platform":"x","variant":1})",
         false},
        {"not JSON", "{", false},
        {"too large", std::string(16385, ' '), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new folder for each row, so no marker of an earlier row is left to be read.
        test::TempFolder install;
        install.write(".zephrakon-runtime.json", row.marker);
        EXPECT_EQ(read_runtime_marker(install.path(), "php").has_value(), row.counts);
    }
}

TEST(InstalledRuntimes, SafeFolderNames)
{
    for (const char* good : {"php", "8.4.2-ts", "a", "node-22"})
        EXPECT_TRUE(is_safe_folder_name(good)) << good;
    // Dots and hyphens are fine inside a name but not at its start, and two dots in a row are
    // refused even in the middle.
    for (const char* bad : {"", ".hidden", "-x", "a..b", "Upper", "a b", "a/b"})
        EXPECT_FALSE(is_safe_folder_name(bad)) << bad;
    // 64 characters is the longest name allowed.
    EXPECT_TRUE(is_safe_folder_name(std::string(64, 'a')));
    EXPECT_FALSE(is_safe_folder_name(std::string(65, 'a')));
}

}  // namespace
}  // namespace zephrakon::core

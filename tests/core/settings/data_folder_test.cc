#include "core/settings/data_folder.h"

#include <gtest/gtest.h>

#include "tests/support/environment_guard.h"

namespace zephrakon::core {
namespace {

struct DataFolderRow {
    const char* name;
    std::optional<std::string> zephrakon_data_dir;
    std::optional<std::string> xdg_data_home;
    std::optional<std::string> home;
    std::optional<std::string> expected;
};

TEST(DataFolder, FollowsTheVariablesInOrder)
{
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
        ASSERT_EQ(folder.has_value(), row.expected.has_value());
        if (folder) {
            EXPECT_EQ(folder->string(), *row.expected);
        }
    }
}

TEST(DataFolder, DerivedNames)
{
    std::filesystem::path base = "/d";
    EXPECT_EQ(downloads_dir(base), "/d/downloads");
    EXPECT_EQ(runtimes_dir(base), "/d/runtimes");
    EXPECT_EQ(updates_dir(base), "/d/updates");
    EXPECT_EQ(shims_dir(base), "/d/shims");
    EXPECT_EQ(manifest_path(base), "/d/state/manifest.json");
    EXPECT_EQ(manifest_sig_path(base), "/d/state/manifest.json.sig");
    EXPECT_EQ(manifest_state_path(base), "/d/state/manifest-state.json");
    EXPECT_EQ(platform_tag(), "linux-x64");
}

}  // namespace
}  // namespace zephrakon::core

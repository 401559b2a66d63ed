/*
 * Checks that default runtime versions are set, cleared, validated and reported through
 * RuntimeDefaults, and compares each change with what the config file on disk then holds. Unusable
 * entries in the file are left out of the report but survive a later save.
 */
#include "service/projects/runtime_defaults.h"

#include <gtest/gtest.h>

#include "tests/support/refusal_kept.h"
#include "tests/support/saved_config.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

class RuntimeDefaultsTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the ConfigStore is given a folder that
    // doesn't exist yet.
    RuntimeDefaultsTest() { std::filesystem::create_directories(temp_ / "data"); }

    [[nodiscard]] AppConfig saved() const { return test::saved_config(temp_ / "data"); }

    test::TempFolder temp_;
    // Declaration order matters: the store takes its path from temp_, and defaults_ is built on
    // the store.
    ConfigStore config_{temp_ / "data"};
    RuntimeDefaults defaults_{config_};
};

TEST_F(RuntimeDefaultsTest, SetClearedAndReported)
{
    base::Refusal refusal;
    const auto set = test::kept(defaults_.set("php", std::string("8.4")), refusal);
    ASSERT_TRUE(set) << refusal.message;
    EXPECT_EQ(*set, (DefaultVersions{{"php", "8.4"}}));
    EXPECT_EQ(saved().other["defaults"], nlohmann::json({{"php", "8.4"}}));
    // No version means clear. php was the last default, so the whole "defaults" member goes too.
    ASSERT_TRUE(test::kept(defaults_.set("php", std::nullopt), refusal));
    EXPECT_FALSE(saved().other.contains("defaults"));

    // The apache row has both a wrong runtime and a wrong version; its message shows that the
    // runtime is checked first.
    const struct {
        const char* name;
        const char* runtime;
        std::optional<std::string> version;
        const char* message;
    } refused[] = {
        {"another runtime", "nginx", "1.2", "a default can be set for php, mariadb, node or python, not \"nginx\""},
        {"not a version", "php", "8.x", "\"8.x\" isn't a version such as 8.5"},
        {"the name first", "apache", "8.x", "a default can be set for php, mariadb, node or python, not \"apache\""},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(test::kept(defaults_.set(row.runtime, row.version), refusal));
        EXPECT_EQ(refusal.code, "bad_params");
        EXPECT_EQ(refusal.message, row.message);
    }

    // php is a number rather than text and nginx isn't a runtime that can have a default, so the
    // report holds node alone.
    temp_.write("data/config.json", R"({"defaults": {"php": 8, "node": "20", "nginx": "1.2"}})");
    const auto reported = test::kept(defaults_.defaults(), refusal);
    ASSERT_TRUE(reported);
    EXPECT_EQ(*reported, (DefaultVersions{{"node", "20"}}));
    ASSERT_TRUE(test::kept(defaults_.set("mariadb", std::string("11.4")), refusal));
    EXPECT_EQ(saved().other["defaults"], nlohmann::json::parse(R"({"php": 8, "node": "20", "nginx": "1.2",
                                                                   "mariadb": "11.4"})"));
    // A list where an object belongs reads as no defaults, not as a refusal.
    temp_.write("data/config.json", R"({"defaults": [1]})");
    EXPECT_EQ(test::kept(defaults_.defaults(), refusal), DefaultVersions{});
}

}  // namespace
}  // namespace zephrakon::service

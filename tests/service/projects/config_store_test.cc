#include "service/projects/config_store.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/saved_config.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

class ConfigStoreTest : public ::testing::Test {
protected:
    ConfigStoreTest() { std::filesystem::create_directories(temp_ / "data"); }

    [[nodiscard]] AppConfig saved() const { return test::saved_config(temp_ / "data"); }

    test::TempFolder temp_;
    ConfigStore store_{temp_ / "data"};
};

TEST_F(ConfigStoreTest, EditSavesOnlyWhenTheChangeAgrees)
{
    Refusal refusal;
    const auto saved_settings = store_.edit(
        [](AppConfig& settings, Refusal&) {
            settings.other["web"] = {{"http_port", 8080}};
            return true;
        },
        refusal);
    ASSERT_TRUE(saved_settings);
    EXPECT_EQ(saved_settings->other["web"]["http_port"], 8080);
    EXPECT_EQ(saved().other["web"]["http_port"], 8080);
    EXPECT_FALSE(store_.edit(
        [](AppConfig& settings, Refusal& change_refusal) {
            settings.other.erase("web");
            change_refusal = {"bad_params", "no"};
            return false;
        },
        refusal));
    EXPECT_EQ(refusal.message, "no");
    EXPECT_EQ(saved().other["web"]["http_port"], 8080);
}

TEST_F(ConfigStoreTest, EditsAtTheSameTimeAllLand)
{
    constexpr int kEdits = 16;
    std::vector<std::thread> threads;
    for (int index = 0; index < kEdits; ++index) {
        threads.emplace_back([&] {
            Refusal refusal;
            const auto done = store_.edit(
                [](AppConfig& settings, Refusal&) {
                    settings.other["count"] = settings.other.value("count", 0) + 1;
                    return true;
                },
                refusal);
            EXPECT_TRUE(done) << refusal.message;
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(saved().other["count"], kEdits);
}

TEST_F(ConfigStoreTest, UnreadableOrUnwritableSettingsAreRefused)
{
    const auto file = temp_.write("data/config.json", "{not json");
    Refusal refusal;
    EXPECT_FALSE(store_.read(refusal));
    EXPECT_EQ(refusal.code, "config_unreadable");
    EXPECT_EQ(refusal.message.rfind("Zephrakon's settings file can't be used: ", 0), 0u) << refusal.message;
    refusal = {};
    bool changed = false;
    EXPECT_FALSE(store_.edit(
        [&](AppConfig&, Refusal&) {
            changed = true;
            return true;
        },
        refusal));
    EXPECT_EQ(refusal.code, "config_unreadable");
    EXPECT_FALSE(changed);
    EXPECT_EQ(test::read_text(file), "{not json");

    // A data folder that is a file can't take the settings.
    ConfigStore blocked{temp_.write("blocked", "")};
    refusal = {};
    const auto lock = blocked.lock();
    EXPECT_FALSE(blocked.save_locked(AppConfig{}, refusal));
    EXPECT_EQ(refusal.code, "config_unwritable");
    EXPECT_EQ(refusal.message.rfind("Zephrakon couldn't save its settings: ", 0), 0u) << refusal.message;
}

// The settings last read are kept only while the file is the same version: a change by hand, in
// place with the same size or by a replace, is read at the next look, and so is a broken file.
TEST_F(ConfigStoreTest, AChangeByHandIsSeenAtTheNextRead)
{
    const auto file = temp_.write("data/config.json", R"({"projects_dir":"/srv/aa"})");
    // Written an hour ago as far as its time says, so that the settings read are kept.
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    Refusal refusal;
    ASSERT_TRUE(store_.read(refusal));
    EXPECT_EQ(store_.read(refusal)->projects_dir, std::filesystem::path("/srv/aa"));
    struct Change {
        const char* name;
        std::function<void()> make;
        std::optional<std::filesystem::path> projects_dir;  // none: the read is refused
    };
    const std::vector<Change> changes = {
        {"in place, the same size",
         [&] { std::ofstream(file, std::ios::in | std::ios::out) << R"({"projects_dir":"/srv/bb"})"; }, "/srv/bb"},
        {"replaced by another file",
         [&] {
             temp_.write("data/config.new", R"({"projects_dir":"/srv/cc"})");
             std::filesystem::rename(temp_ / "data/config.new", file);
         },
         "/srv/cc"},
        {"broken", [&] { temp_.write("data/config.json", "{not json"); }, std::nullopt},
        {"mended", [&] { temp_.write("data/config.json", R"({"projects_dir":"/srv/dd"})"); }, "/srv/dd"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.make();
        refusal = {};
        const auto read = store_.read(refusal);
        ASSERT_EQ(read.has_value(), change.projects_dir.has_value()) << refusal.message;
        if (read) {
            EXPECT_EQ(read->projects_dir, *change.projects_dir);
        }
    }
}

}  // namespace
}  // namespace zephrakon::service

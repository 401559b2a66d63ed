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
    const auto saved_settings = store_.edit([](AppConfig& settings) {
        settings.other["web"] = {{"http_port", 8080}};
        return base::succeeded();
    });
    ASSERT_TRUE(saved_settings);
    EXPECT_EQ(saved_settings->other["web"]["http_port"], 8080);
    EXPECT_EQ(saved().other["web"]["http_port"], 8080);
    const auto refused_edit = store_.edit([](AppConfig& settings) -> base::Result<void> {
        settings.other.erase("web");
        return base::refused("bad_params", "no");
    });
    ASSERT_FALSE(refused_edit);
    EXPECT_EQ(refused_edit.error(), "no");
    EXPECT_EQ(saved().other["web"]["http_port"], 8080);
}

TEST_F(ConfigStoreTest, EditsAtTheSameTimeAllLand)
{
    constexpr int EditCount = 16;
    std::vector<std::thread> threads;
    for (int index = 0; index < EditCount; ++index) {
        threads.emplace_back([&] {
            const auto done = store_.edit([](AppConfig& settings) {
                settings.other["count"] = settings.other.value("count", 0) + 1;
                return base::succeeded();
            });
            EXPECT_TRUE(done) << (done ? "" : done.error());
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(saved().other["count"], EditCount);
}

TEST_F(ConfigStoreTest, UnreadableOrUnwritableSettingsAreRefused)
{
    const auto file = temp_.write("data/config.json", "{not json");
    const auto read = store_.read();
    ASSERT_FALSE(read);
    EXPECT_EQ(read.refusal().code, "config_unreadable");
    EXPECT_EQ(read.error().rfind("Zephrakon's settings file can't be used: ", 0), 0u) << read.error();
    bool changed = false;
    const auto edited = store_.edit([&](AppConfig&) {
        changed = true;
        return base::succeeded();
    });
    ASSERT_FALSE(edited);
    EXPECT_EQ(edited.refusal().code, "config_unreadable");
    EXPECT_FALSE(changed);
    EXPECT_EQ(test::read_text(file), "{not json");

    // A data folder that is a file can't take the settings.
    ConfigStore blocked{temp_.write("blocked", "")};
    const auto lock = blocked.lock();
    const auto saved_blocked = blocked.save_locked(AppConfig{});
    ASSERT_FALSE(saved_blocked);
    EXPECT_EQ(saved_blocked.refusal().code, "config_unwritable");
    EXPECT_EQ(saved_blocked.error().rfind("Zephrakon couldn't save its settings: ", 0), 0u) << saved_blocked.error();
}

// The settings last read are kept only while the file is the same version: a change by hand, in
// place with the same size or by a replace, is read at the next look, and so is a broken file.
TEST_F(ConfigStoreTest, AChangeByHandIsSeenAtTheNextRead)
{
    const auto file = temp_.write("data/config.json", R"({"projects_dir":"/srv/aa"})");
    // Written an hour ago as far as its time says, so that the settings read are kept.
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    ASSERT_TRUE(store_.read());
    EXPECT_EQ(store_.read()->projects_dir, std::filesystem::path("/srv/aa"));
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
        const auto read = store_.read();
        ASSERT_EQ(read.ok(), change.projects_dir.has_value()) << (read ? "" : read.error());
        if (read) {
            EXPECT_EQ(read->projects_dir, *change.projects_dir);
        }
    }
}

}  // namespace
}  // namespace zephrakon::service

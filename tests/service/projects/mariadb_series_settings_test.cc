#include <gtest/gtest.h>

#include "core/encodings/text_paths.h"
#include "core/mariadb/mariadb_options.h"
#include "service/projects/mariadb_settings_service.h"
#include "tests/support/debian_runtimes.h"
#include "tests/support/environment_guard.h"
#include "tests/support/free_ports.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;
namespace {

using nlohmann::json;
using test::TempFolder;

// A data folder with MariaDB 11.4.5 and 10.11.6 installed (markers only) and the registry over it.
class MariadbSeriesSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        environment_.set("HOME", path_to_utf8(home_.path()));
        test::write_runtime_marker(data_ / "runtimes" / "mariadb" / "11.4.5", "mariadb", "11.4.5");
        test::write_runtime_marker(data_ / "runtimes" / "mariadb" / "10.11.6", "mariadb", "10.11.6");
    }

    void write_config(const json& config) { data_.write("config.json", config.dump()); }
    json stored() { return json::parse(test::read_text(data_ / "config.json")).value("mariadb", json()); }

    static std::string outcome(const std::optional<MariadbSeriesView>& result, const base::Refusal& refusal)
    {
        return result ? "answered" : refusal.code + ": " + refusal.message;
    }

    TempFolder home_;
    TempFolder data_;
    test::EnvironmentGuard environment_;
    ConfigStore config_{data_.path()};
    MariadbSettingsService settings_{config_};
};

TEST_F(MariadbSeriesSettingsTest, ViewOfASeries)
{
    write_config(
        {{"projects", json::array()},
         {"mariadb", {{"011.4", {{"port", 3310}, {"ini", {{"max_connections", "300"}}}}}, {"12", json::object()}}}});
    data_.write("mariadb/11.4/custom.ini", "bind-address=0.0.0.0\nslow_query_log=1\n");
    base::Refusal refusal;
    const auto view = test::kept(settings_.view("11.04"), refusal);
    ASSERT_TRUE(view) << refusal.message;
    EXPECT_EQ(view->series, "11.4");
    EXPECT_EQ(view->version, "11.4.5");
    EXPECT_EQ(view->port, 3310);
    EXPECT_FALSE(view->keep_running);
    EXPECT_EQ(view->ini.at("max_connections"), "300");
    EXPECT_EQ(view->ini.at("innodb_buffer_pool_size"), "64M");
    EXPECT_EQ(view->changed, (std::map<std::string, std::string>{{"max_connections", "300"}}));
    EXPECT_EQ(view->custom_ini, data_ / "mariadb/11.4/custom.ini");
    EXPECT_TRUE(view->custom_ini_exists);
    EXPECT_EQ(view->custom_keys, std::vector<std::string>{"slow_query_log"});
    ASSERT_EQ(view->custom_problems.size(), 1u);
    EXPECT_EQ(view->problems, std::vector<std::string>{"config.json: mariadb 12 isn't a MariaDB series such as 11.4"});
    EXPECT_FALSE(test::kept(settings_.view("11"), refusal));
    EXPECT_EQ(refusal.message, "\"11\" isn't a MariaDB series such as 11.4");
}

TEST_F(MariadbSeriesSettingsTest, ChangesAreCheckedBeforeAnythingIsSaved)
{
    const std::uint16_t free_port = test::free_ports(1)[0];
    write_config({{"projects", json::array()}, {"mariadb", {{"10.11", {{"port", free_port}}}}}});
    data_.write("data/mariadb-9.9/port", std::to_string(free_port + 1) + "\n");
    const struct {
        const char* name;
        std::uint16_t port;
        std::string expected;
    } rows[] = {
        {"internal port", 33150, "bad_params: port 33150 is one Zephrakon uses inside (33100-33199)"},
        {"another series' port", free_port, "port_taken: port " + std::to_string(free_port) + " is MariaDB 10.11's"},
        {"a port another series last used", static_cast<std::uint16_t>(free_port + 1),
         "port_taken: port " + std::to_string(free_port + 1) + " is MariaDB 9.9's"},
    };
    const std::string before = test::read_text(data_ / "config.json");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        base::Refusal refusal;
        MariadbSeriesChanges changes;
        changes.ini = {{"max_connections", "300"}};
        changes.port = row.port;
        const auto changed = test::kept(settings_.change("11.4", changes), refusal);
        EXPECT_EQ(outcome(changed ? std::optional(changed->view) : std::nullopt, refusal), row.expected);
        EXPECT_FALSE(changed && changed->restart);
    }
    EXPECT_EQ(test::read_text(data_ / "config.json"), before);
}

TEST_F(MariadbSeriesSettingsTest, OnlyChangedOptionsAskForARestart)
{
    write_config({{"projects", json::array()}});
    base::Refusal refusal;
    MariadbSeriesChanges changes;
    changes.keep_running = true;
    auto changed = test::kept(settings_.change("11.4", changes), refusal);
    ASSERT_TRUE(changed) << refusal.message;
    EXPECT_FALSE(changed->restart);
    EXPECT_EQ(stored(), json({{"11.4", {{"keep_running", true}}}}));

    changes = {};
    changes.ini = {{"Max-Connections", "300"}};
    changed = test::kept(settings_.change("11.4", changes), refusal);
    ASSERT_TRUE(changed) << refusal.message;
    EXPECT_TRUE(changed->restart);
    EXPECT_EQ(changed->view.changed, (std::map<std::string, std::string>{{"max_connections", "300"}}));
    changes.ini = {{"max_connections", "300"}};
    changed = test::kept(settings_.change("11.4", changes), refusal);
    ASSERT_TRUE(changed) << refusal.message;
    EXPECT_FALSE(changed->restart);
    changes.ini = {{"max_connections", ""}};
    changes.keep_running = false;
    changed = test::kept(settings_.change("11.4", changes), refusal);
    ASSERT_TRUE(changed) << refusal.message;
    EXPECT_TRUE(changed->restart);
    EXPECT_TRUE(stored().is_null());
}

TEST_F(MariadbSeriesSettingsTest, CustomIniForEditIsMadeWithItsHeaderAndKeptWhenThere)
{
    base::Refusal refusal;
    const auto made = test::kept(settings_.custom_ini_for_edit("011.4"), refusal);
    ASSERT_TRUE(made) << refusal.message;
    EXPECT_EQ(*made, data_ / "mariadb" / "11.4" / "custom.ini");
    EXPECT_EQ(test::read_text(*made), custom_ini_header("11.4"));
    data_.write("mariadb/11.4/custom.ini", "slow_query_log=1\n");
    ASSERT_TRUE(test::kept(settings_.custom_ini_for_edit("11.4"), refusal));
    EXPECT_EQ(test::read_text(*made), "slow_query_log=1\n");

    EXPECT_FALSE(test::kept(settings_.custom_ini_for_edit("11"), refusal));
    EXPECT_EQ(refusal.code, "bad_params");
    data_.write("mariadb/10.11", "a file where the folder goes");
    EXPECT_FALSE(test::kept(settings_.custom_ini_for_edit("10.11"), refusal));
    EXPECT_EQ(refusal.code, "folder_unwritable");
}

}  // namespace
}  // namespace zephrakon::service

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/service_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zeph_run.h"

// A real zephrakond with Debian's MariaDB, nginx and PHP installed as runtimes,
// and the project "shop": files, a .env, vendor/, a link to a folder outside it, and a database with
// one row in table t. The test fails, naming the package, where Debian's MariaDB isn't installed.
namespace zephrakon::test {

class BackupE2eTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the service over the data folder and waits until it answers (again, after a kill).
    void start_service();
    // Starts the series' server and waits until it runs.
    void start_database();

    nlohmann::json call(const std::string& method, const nlohmann::json& params);
    // The project's page at its http address (the authority isn't trusted here), or curl's complaint.
    std::string page(const std::string& name);
    // The rows as mariadb prints them in batch mode, or its error text.
    std::string query(const std::string& database, const std::string& sql);
    // zeph run to its end, or started in the background.
    ZephRun zeph(const std::string& arguments);
    RunningZeph start_zeph(const std::string& arguments);
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> zeph_environment() const;
    // The archive's member names in the order they were written.
    std::vector<std::string> member_names(const std::filesystem::path& zip);
    // Names in `folder` that begin with `prefix`.
    std::vector<std::string> names_starting(const std::filesystem::path& folder, const std::string& prefix);

    TempFolder home;
    TempFolder scratch;
    std::filesystem::path data = home / "data";
    std::string series;
    std::string instance;
    std::string password;    // shop's database login
    std::uint16_t port = 0;  // the series' public port
    std::uint16_t http_port = 0;
    std::vector<std::pair<std::string, std::string>> environment;
    std::optional<ServiceProcess> service;
};

}  // namespace zephrakon::test

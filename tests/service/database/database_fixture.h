#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/secrets/secret_store.h"
#include "core/settings/app_config.h"
#include "core/settings/kept_config.h"
#include "service/database/database_service.h"
#include "service/host/requests/database_answers.h"
#include "tests/support/temp_folder.h"

// A data folder with Debian's MariaDB installed as a runtime, a secret store and a database
// service whose projects ask for the versions the test gives them.
namespace zephrakon::test {

class DatabaseFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Registers a project with a folder of its own whose settings name `version` (none: no database).
    void add_project(const std::string& name, const std::optional<std::string>& version, bool keep_running = false);
    // config.json's "mariadb" member for Debian's series: its port and keep_running.
    void set_series_settings(const nlohmann::json& settings);
    // Makes and starts the service (after stopping an earlier one).
    void start_service(std::int64_t idle_seconds = 600);

    [[nodiscard]] std::shared_ptr<service::DatabaseServer> server();
    [[nodiscard]] std::string root_password();
    // The series' server status as the server list writes it; null without a server.
    [[nodiscard]] nlohmann::json status();
    // The lines the service wrote to its log so far.
    [[nodiscard]] std::vector<std::string> logged();

    TempFolder data;
    TempFolder projects_folder;
    std::unique_ptr<core::SecretStore> secrets;
    std::string version;  // Debian's MariaDB, such as 10.11.19
    std::string series;   // 10.11
    core::AppConfig config;
    std::mutex versions_lock;
    std::map<std::string, std::string> versions;  // project -> the MariaDB version it asks for
    std::unique_ptr<service::DatabaseService> database;
    // What the next start_service hands the service to read config.json's settings with; empty:
    // the service reads the data folder's file itself.
    core::ConfigReader read_config;
    // The first of 100 free ports the series choose their public ports from: tests beside this one
    // then don't take each other's ports while a service restarts.
    std::uint16_t first_public_port = 0;
    // Between the supervise thread's own reconciliations in the next start_service.
    std::int64_t reconcile_seconds = 5;
    std::mutex log_lock;
    std::vector<std::string> log_lines;  // guarded by log_lock
};

}  // namespace zephrakon::test

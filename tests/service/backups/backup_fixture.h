#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "service/backups/backup_service.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::service::test_backups {

// A data folder, a projects folder and hooks over a registry held in memory; the database side
// writes and reads plain files, so each test sees what a dump held and what a load was given.
class BackupFixture {
public:
    BackupFixture();

    // Registers a project whose folder is <projects>/<name>; `database` names a database.
    std::filesystem::path add_project(const std::string& name, bool database = true, bool on = true);
    // Hooks over this fixture's registry and database side; the fixture outlives them.
    [[nodiscard]] std::unique_ptr<BackupHooks> hooks();
    [[nodiscard]] BackupService& service();

    // The job's status, as backups.job answers it, once it has ended (waiting at most 20 s); null
    // when it didn't.
    nlohmann::json finished(std::int64_t id);
    // Makes a backup of the project to <temp>/backups/<file> and waits for it.
    std::filesystem::path back_up(const std::string& name, const std::string& file = "shop.zip");

    zephrakon::test::TempFolder temp;
    std::filesystem::path data;
    std::filesystem::path projects;

    std::mutex lock;  // guards everything below, which the job threads change
    std::vector<BackupProject> registered;
    std::string today_database = "first rows";  // what a dump of any project writes
    std::vector<std::string> loaded;            // the main SQL of each load, in order
    std::vector<std::string> switches;          // "<name> on" / "<name> off"
    std::optional<std::string> load_failure;    // the next load fails with this text
    std::optional<std::string> switch_on_failure;
    bool login_fails = false;
    bool hold_refused = false;
    std::set<std::string> held;  // the projects whose busy mark a job holds, as the registry's
    // While set, a dump waits until the job's cancel flag is set, so the job stays running.
    bool dump_blocks = false;
    // While set, a load waits likewise; `loads_waiting` counts the loads that wait now.
    bool load_blocks = false;
    int loads_waiting = 0;
    std::vector<std::string> logged;  // the lines for the service's log
    // Called at the start of every load, with no lock held.
    std::function<void()> before_load;
    std::condition_variable changed;

private:
    std::unique_ptr<BackupService> service_;
};

}  // namespace zephrakon::service::test_backups

#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/result/result.h"
#include "core/mariadb/database_login.h"

// How the backup service reaches the registry, the database side and the web front: an interface
// the wiring implements once, called from job threads with no lock of the backup service held.
namespace zephrakon::service {

// What a job is told about a registered project.
struct BackupProject {
    std::string name;
    std::filesystem::path folder;
    bool on = false;            // switched on in config.json
    bool has_database = false;  // its zephrakon.json loads and names a database
    std::string database;       // its database name
};

class BackupHooks {
public:
    virtual ~BackupHooks() = default;

    // The registered project; refused with the code unknown_project and "there's no project
    // called <name>" when there is none, or with why the registry can't be read.
    [[nodiscard]] virtual base::Result<BackupProject> lookup_project(const std::string& name) = 0;
    // Writes the project's database as "database.sql" into the folder; stops early on the flag.
    [[nodiscard]] virtual base::Result<void> dump_database(const std::string& name, const std::filesystem::path& folder,
                                                           const std::atomic<bool>& cancel) = 0;
    // Loads the SQL file, then the extras file when the path isn't empty, into the project's
    // database: a warning worth showing, empty when there is none.
    [[nodiscard]] virtual base::Result<std::string> load_database(const std::string& name,
                                                                  const std::filesystem::path& sql,
                                                                  const std::filesystem::path& extras,
                                                                  const std::atomic<bool>& cancel) = 0;
    // Bytes free on the volume of the path; none when that can't be told.
    [[nodiscard]] virtual std::optional<std::uint64_t> free_space(const std::filesystem::path& path) = 0;
    // The project's database login, made when missing.
    [[nodiscard]] virtual base::Result<core::DatabaseLogin> get_database_login(const std::string& name) = 0;
    // Registers the folder as a project, switches it on and answers the registered name.
    [[nodiscard]] virtual base::Result<std::string> register_project(const std::filesystem::path& folder,
                                                                     const std::string& name) = 0;
    // Switches a registered project on or off.
    [[nodiscard]] virtual base::Result<void> switch_project(const std::string& name, bool on) = 0;
    // Keeps renames and removals of the project away while a job works on it: a hold that ends
    // when the last owner lets go, or the refusal when a rename or removal has it now.
    [[nodiscard]] virtual base::Result<std::shared_ptr<void>> hold_project(const std::string& name) = 0;
    // One line in the service's own log: what the start-up did with what a stopped run left.
    virtual void log(const std::string& text) = 0;
};

}  // namespace zephrakon::service

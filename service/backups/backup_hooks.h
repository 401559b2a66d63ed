#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/mariadb/database_login.h"

// How the backup service reaches the registry, the database side and the web front: callbacks
// the start-up fills, called from job threads with no lock of the backup service held.
namespace zephrakon::service {
using namespace core;

// What a job is told about a registered project.
struct BackupProject {
    std::string name;
    std::filesystem::path folder;
    bool on = false;            // switched on in config.json
    bool has_database = false;  // its zephrakon.json loads and names a database
    std::string database;       // its database name
};

struct BackupHooks {
    // The registered project, or none with why (an empty text: there's no such project).
    std::function<std::optional<BackupProject>(const std::string& name, std::string& error)> lookup_project;
    // Writes the project's database as "database.sql" into the folder; stops early on the flag.
    std::function<bool(const std::string& name, const std::filesystem::path& folder, const std::atomic<bool>& cancel,
                       std::string& error)>
        dump_database;
    // Loads the SQL file, then the extras file when the path isn't empty, into the project's
    // database; a warning worth showing may come with success.
    std::function<bool(const std::string& name, const std::filesystem::path& sql, const std::filesystem::path& extras,
                       const std::atomic<bool>& cancel, std::string& warning, std::string& error)>
        load_database;
    // Bytes free on the volume of the path; when unset the file system is asked.
    std::function<std::optional<std::uint64_t>(const std::filesystem::path& path)> free_space;
    // The project's database login, made when missing.
    std::function<std::optional<DatabaseLogin>(const std::string& name, std::string& error)> get_database_login;
    // Registers the folder as a project, switches it on and answers the registered name.
    std::function<std::optional<std::string>(const std::filesystem::path& folder, const std::string& name,
                                             std::string& error)>
        register_project;
    // Switches a registered project on or off.
    std::function<bool(const std::string& name, bool on, std::string& error)> switch_project;
    // Keeps renames and removals of the project away while a job works on it: a hold that ends when
    // the last owner lets go, or none with the refusal's text when a rename or removal has it now.
    std::function<std::shared_ptr<void>(const std::string& name, std::string& error)> hold_project;
    // One line in the service's own log: what the start-up did with what a stopped run left.
    std::function<void(const std::string& text)> log;
};

}  // namespace zephrakon::service

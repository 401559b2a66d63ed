#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a client is shown of a backup, restore or new-project job, taken under the job's lock.
namespace zephrakon::service {

struct BackupJobView {
    std::int64_t id = 0;
    std::string kind;   // "backup", "restore" or "create"
    std::string state;  // "running", then "done", "failed" or "cancelled"
    std::string step;
    std::string project;
    std::string file;  // the .zip, UTF-8
    std::uint64_t files = 0;
    std::uint64_t total_files = 0;
    std::string database;  // none, saving, saved, loading, loaded
    std::vector<std::string> log;
    bool cancellable = false;  // running and still cancellable
    std::optional<std::uint64_t> size;
    // Empty while the job has none.
    std::string folder;
    std::string saved_database;
    std::string set_aside;
    std::string error;
};

}  // namespace zephrakon::service

#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/processes/process_group_ledger.h"
#include "core/settings/kept_config.h"
#include "service/database/database_sources.h"

// What the database service is made with.
namespace zephrakon::service {

struct DatabaseOptions {
    std::filesystem::path data_folder;
    // config.json's settings as the service keeps them; empty: the side keeps its own read of the
    // data folder's config.json. Called under `lock_`.
    core::ConfigReader read_config;
    std::int64_t idle_seconds = 600;                // without use, a server stops
    std::int64_t reconcile_seconds = 5;             // between reconciliations of the supervise thread
    std::int64_t start_seconds = 90;                // limit of a set-up and of a start
    std::function<bool(std::uint16_t)> port_check;  // empty: port_is_free
    std::uint16_t first_public_port = 3306;         // of the 100 a series without a port tries
    core::ProcessGroupLedger* ledger = nullptr;     // notes the children's groups; may be null
    std::unique_ptr<DatabaseSources> sources;       // none: no site asks for a database
    std::function<void(const std::string&)> log;    // one line in the service's log; may be empty
};

}  // namespace zephrakon::service

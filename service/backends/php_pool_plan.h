#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/php_ini_settings.h"

// What the pools take of one planned PHP pool. The start-up copies it from the site plan, so this
// folder needs nothing of the project registry.
namespace zephrakon::core {

struct PhpPoolPlan {
    std::string name;                  // "php-" + version + settings key; names the pool's files
    std::string php_version;           // the installed PHP version text, used in messages
    std::filesystem::path php_folder;  // the installed PHP build
    PhpIniSettings settings;           // what the pool's php.ini is composed from
    std::vector<std::string> sites;    // the sites it serves, in the order they were added
    bool keep_running = false;         // any of its sites keeps running: never put to sleep
    std::vector<std::uint16_t> ports;  // one loopback port per worker

    friend bool operator==(const PhpPoolPlan&, const PhpPoolPlan&) = default;
};

}  // namespace zephrakon::core

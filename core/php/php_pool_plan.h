#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/php/php_ini_settings.h"

// One planned php-cgi pool. The site plan makes it, the web front carries it and the pools run
// it, so it lives here: none of those folders needs another's headers for it. Sites share a
// pool exactly when their PHP build and settings are equal.
namespace zephrakon::core {

struct PhpPoolPlan {
    std::string name;                  // "php-" + version + settings key (+ "-phpmyadmin"); names its files
    std::string php_version;           // the installed PHP version text, used in messages
    std::filesystem::path php_folder;  // the installed PHP build
    PhpIniSettings settings;           // what the pool's php.ini is composed from
    std::vector<std::string> sites;    // the sites it serves, in the order they were added
    bool keep_running = false;         // any of its sites keeps running: never put to sleep
    std::vector<std::uint16_t> ports;  // its loopback ports; empty until assign_pool_ports
    // How many php-cgi workers accept on the ports, taking them in turn (so all share the one port
    // the service plans); 0: one per port.
    std::size_t workers = 0;

    friend bool operator==(const PhpPoolPlan&, const PhpPoolPlan&) = default;
};

}  // namespace zephrakon::core

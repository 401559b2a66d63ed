#pragma once

#include <nlohmann/json.hpp>

#include "core/app_config.h"

// The default version of each runtime that the user chose, kept in config.json's `defaults`.
namespace zephrakon::service {
using namespace core;

// The defaults as reported: only php, mariadb, node and python, each only with a text that reads
// as a version; anything else in the file is left out (and left in the file). Pure.
[[nodiscard]] nlohmann::json runtime_defaults_json(const AppConfig& settings);

}  // namespace zephrakon::service

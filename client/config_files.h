#pragma once

#include <string>

#include <nlohmann/json.hpp>

// The file a custom or final configuration reply names (mariadb.custom_ini, mariadb.final_ini,
// apache.custom_conf, apache.final_conf): its path, empty when the result names none.
namespace zephrakon::client {

[[nodiscard]] std::string read_config_file_path(const nlohmann::json& result);

}  // namespace zephrakon::client

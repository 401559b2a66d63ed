#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/service_process.h"
#include "tests/support/shell_command.h"

// What the tests of a real zephrakond that serves projects through its web front share.
namespace zephrakon::test {

using Environment = std::vector<std::pair<std::string, std::string>>;

// HOME, XDG_DATA_HOME and XDG_CONFIG_HOME under `home`, and ZEPHRAKON_WEB_PORTS for the pair.
[[nodiscard]] Environment web_front_environment(const std::filesystem::path& home, std::uint16_t http_port,
                                                std::uint16_t https_port);

// Writes the data folder's config.json with one switched-on project; false with `error`.
[[nodiscard]] bool save_one_project(const std::filesystem::path& data, const std::string& name,
                                    const std::filesystem::path& folder, std::string& error);

// The "result" of one request without parameters to the instance; null when there is none.
[[nodiscard]] nlohmann::json call_result(const std::string& instance, const std::string& method);

// The whole reply of one request with these parameters; null when none came.
[[nodiscard]] nlohmann::json call_reply(const std::string& instance, const std::string& method,
                                        const nlohmann::json& params);

// Asks a service that still runs to quit, and expects it to end with 0 within the limit.
void quit_service(ServiceProcess& service, std::chrono::seconds limit);

// The built zeph for that service (instance, data folder and the environment), standard output
// and error together, standard input empty.
[[nodiscard]] CommandResult zeph_for(const std::string& instance, const std::filesystem::path& data,
                                     const Environment& environment, const std::string& arguments);

// The page http://<name>.localhost:<http_port>/ answers at 127.0.0.1, or curl's complaint; curl
// gives up after `seconds`.
[[nodiscard]] std::string http_page(const std::string& name, std::uint16_t http_port, int seconds);

}  // namespace zephrakon::test

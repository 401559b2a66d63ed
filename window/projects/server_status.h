#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "window/projects/project_info.h"
#include "window/shell/ui_language.h"

// The status strip's record of the web front and the service, read from their status replies. A
// reply of any shape gives a complete record.
namespace zephrakon::window {

// The status strip's line about the web front.
struct ServerStatus {
    std::string summary;  // "{0} running · {1} sleeping"
    std::string nginx_line;
    std::string memory_line;
    bool any_running = false;
    std::uint64_t idle_minutes = 0;
    std::uint64_t http_port = 0;  // both ports only while nginx runs
    std::uint64_t https_port = 0;
    bool tls = false;
    friend bool operator==(const ServerStatus&, const ServerStatus&) = default;
};

[[nodiscard]] ServerStatus read_servers_reply(const std::vector<ProjectInfo>& projects,
                                              const nlohmann::json* status_result,
                                              const nlohmann::json* web_status_result, UiLanguage language);

// The status strip's line with the service's memory figure of a status result; empty without one.
[[nodiscard]] std::string memory_line(const nlohmann::json* status_result, UiLanguage language);

}  // namespace zephrakon::window

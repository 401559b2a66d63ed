#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The Shared sites settings as the main window and the settings window show them. A reply of any
// shape gives a complete record.
namespace zephrakon::window {

struct SharedSitesInfo {
    bool loaded = false;
    bool on = false;
    std::string dir;
    std::string php;
    std::string web = "apache";
    std::string database;
    std::string address;
    std::string run;
    std::string state;
    std::vector<std::string> missing;
    std::string problem;
    friend bool operator==(const SharedSitesInfo&, const SharedSitesInfo&) = default;
};

[[nodiscard]] SharedSitesInfo read_shared_reply(const nlohmann::json& result);

}  // namespace zephrakon::window

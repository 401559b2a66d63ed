#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "window/projects/project_info.h"
#include "window/projects/runtime_info.h"
#include "window/projects/shared_sites_info.h"

// Runtime series, the runtimes a project still needs with its download button, and the Shared
// sites card of the project list. Pure functions.
namespace zephrakon::window {

struct MissingRuntime {
    std::string name;     // a-z and 0-9
    std::string version;  // empty, or digits and dots
    friend bool operator==(const MissingRuntime&, const MissingRuntime&) = default;
};

struct ServerSeriesState {
    std::string series;
    std::string state;
    friend bool operator==(const ServerSeriesState&, const ServerSeriesState&) = default;
};

struct SharedCardState {
    ProjectState state = ProjectState::off;
    std::string line;
    std::vector<std::string> chips;
    std::string host;  // only while on at a localhost root address
    friend bool operator==(const SharedCardState&, const SharedCardState&) = default;
};

// node 22.11.0 is 22, php 8.3.14 is 8.3, php 8 is 8.
[[nodiscard]] std::string version_series(std::string_view kind, std::string_view version);

// The installed series of one runtime, each once, newest first.
[[nodiscard]] std::vector<std::string> installed_series(const RuntimeInfo& runtimes, std::string_view kind);

[[nodiscard]] std::uint64_t series_server_port(const nlohmann::json& databases, std::string_view database);
[[nodiscard]] ServerSeriesState series_server_state(const nlohmann::json& databases, std::string_view database);

// The well-formed "missing" texts, each once, with nginx after them while it isn't installed.
[[nodiscard]] std::vector<MissingRuntime> missing_runtimes(const ProjectInfo& project, const RuntimeInfo& runtimes);
[[nodiscard]] std::vector<MissingRuntime> shared_missing_runtimes(const SharedSitesInfo& shared,
                                                                  const RuntimeInfo& runtimes);

// "Download PHP 8.3" for one, "Download 2 runtimes" for more.
[[nodiscard]] std::string download_button_text(const std::vector<MissingRuntime>& missing, UiLanguage language);

// "Needs PHP 7.4, nginx" of a project's or the shared sites' "missing" texts ("apache 2.4"): each
// runtime by the name people know it by, listed as the language lists.
[[nodiscard]] std::string needs_runtimes_line(const std::vector<std::string>& missing, UiLanguage language);

[[nodiscard]] SharedCardState shared_card_state(const SharedSitesInfo& shared, const RuntimeInfo& runtimes,
                                                UiLanguage language);

}  // namespace zephrakon::window

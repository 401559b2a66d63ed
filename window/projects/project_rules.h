#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "window/projects/log_entry.h"
#include "window/projects/project_info.h"
#include "window/projects/server_status.h"
#include "window/shell/theme_palette.h"
#include "window/shell/ui_text_id.h"

// The small rules every project page shares: state labels and colours, addresses, names and the
// search filter. Pure functions.
namespace zephrakon::window {

[[nodiscard]] UiTextId state_label_id(ProjectState state);

// Fill, text and border of the state's chip.
[[nodiscard]] std::array<std::uint32_t, 3> state_colours(const window::Palette& palette, ProjectState state);

// https://<name>.localhost, with the front's scheme and port while nginx runs.
[[nodiscard]] std::string project_address(std::string_view name, const ServerStatus& servers);

// An http(s) address of a *.localhost host that the window may hand to the browser.
[[nodiscard]] bool is_local_address(std::string_view text);

// http(s)://localhost with an optional port and one trailing "/".
[[nodiscard]] bool is_localhost_root_url(std::string_view text);

[[nodiscard]] bool valid_project_name(std::string_view name);
[[nodiscard]] bool project_name_taken(const std::vector<ProjectInfo>& projects, std::string_view name);

// The trimmed, lower-cased search text is found in the name, or else in the address.
[[nodiscard]] bool matches_search(const ProjectInfo& project, std::string_view search);

// The indexes of the projects that match, in list order.
[[nodiscard]] std::vector<std::size_t> visible_rows(const std::vector<ProjectInfo>& projects, std::string_view search);

[[nodiscard]] std::string shown_database_name(const ProjectInfo& project);

[[nodiscard]] std::string request_log_line(const LogEntry& entry);

}  // namespace zephrakon::window

#pragma once

#include <cstdint>

#include "window/settings/settings_host.h"
#include "window/shell/edit_box.h"

// The server pages' edit lines as the settings window makes them. UI thread.
namespace zephrakon::window {

// Makes the line on the settings window in its body font with the theme's placeholder and text
// colours, reading left to right in every language (ports, option values, passwords); nothing
// without a window.
void make_server_edit_line(SettingsHost& host, EditBox& box, std::int32_t control_id, KeyCallback key);

}  // namespace zephrakon::window

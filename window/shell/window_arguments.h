#pragma once

#include <string>
#include <string_view>
#include <vector>

// The window program's own command line, as a start at log-in, the update run and the user give it.
namespace zephrakon::window {

struct WindowArguments {
    bool tray = false;        // start hidden in the tray
    std::string instance;     // empty when none was given or it wasn't valid
    std::string backup_path;  // the last argument that names a .zip file
    bool uninstall = false;
};

// 1 to 37 characters of a-z, 0-9 and '-', so that "zephrakond-<instance>" stays within 48.
[[nodiscard]] bool is_valid_window_instance(std::string_view name);

// "--tray", "--uninstall", "--instance <name>" (a name that begins with '-' isn't taken, and an
// invalid one is consumed and dropped), and a file ending in ".zip" in any case. Option names are
// exact and lower case; other options and arguments shorter than 5 characters are ignored.
[[nodiscard]] WindowArguments parse_window_arguments(const std::vector<std::string>& arguments);

}  // namespace zephrakon::window

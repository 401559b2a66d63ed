#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result/result.h"

// The desktop's own programs that the window hands things to: the browser and file manager
// through xdg-open (a file shown in its folder over the session bus), and the terminal (x-terminal-emulator on Debian).
namespace zephrakon::window {

// The first executable file of that name in the folders of PATH.
[[nodiscard]] std::optional<std::filesystem::path> find_on_path(std::string_view name);

// Opens an address with the desktop's browser; refused when the browser couldn't be started.
[[nodiscard]] base::Result<void> open_address(std::string_view address);

// Opens a folder in the desktop's file manager; refused when it couldn't be started.
[[nodiscard]] base::Result<void> show_folder(const std::filesystem::path& folder);

// Shows the file selected in its folder in the desktop's file manager, through the FreeDesktop
// FileManager1 call on the session bus (dbus-send, the file's URI as its one argument); without
// dbus-send the folder opens through xdg-open. Refused when neither could be started.
[[nodiscard]] base::Result<void> show_file_in_folder(const std::filesystem::path& file);

// The file:// URI of an absolute path, each name percent-encoded.
[[nodiscard]] std::string file_uri(const std::filesystem::path& file);

// Opens a terminal in the folder; with a shims folder, the terminal's PATH begins with it, so
// the tools typed there run the versions each project asks for. Refused when it couldn't be
// started.
[[nodiscard]] base::Result<void> open_terminal(const std::filesystem::path& folder, const std::filesystem::path& shims);

}  // namespace zephrakon::window

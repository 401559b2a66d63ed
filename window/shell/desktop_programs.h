#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The desktop's own programs that the window hands things to: the browser and file manager
// through xdg-open (a file shown in its folder over the session bus), and the terminal (x-terminal-emulator on Debian).
namespace zephrakon::window {

// The first executable file of that name in the folders of PATH.
[[nodiscard]] std::optional<std::filesystem::path> find_on_path(std::string_view name);

// Opens an address with the desktop's browser; false with `error`.
[[nodiscard]] bool open_address(std::string_view address, std::string& error);

// Opens a folder in the desktop's file manager; false with `error`.
[[nodiscard]] bool show_folder(const std::filesystem::path& folder, std::string& error);

// Shows the file selected in its folder in the desktop's file manager, through the FreeDesktop
// FileManager1 call on the session bus (dbus-send, the file's URI as its one argument); without
// dbus-send the folder opens through xdg-open. False with `error` when neither could be started.
[[nodiscard]] bool show_file_in_folder(const std::filesystem::path& file, std::string& error);

// The file:// URI of an absolute path, each name percent-encoded.
[[nodiscard]] std::string file_uri(const std::filesystem::path& file);

// Opens a terminal in the folder; with a shims folder, the terminal's PATH begins with it, so
// the tools typed there run the versions each project asks for. False with `error`.
[[nodiscard]] bool open_terminal(const std::filesystem::path& folder, const std::filesystem::path& shims,
                                 std::string& error);

}  // namespace zephrakon::window

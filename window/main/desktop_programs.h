#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The desktop's own programs that the window hands things to: the browser and file manager
// through xdg-open, and the terminal (x-terminal-emulator on Debian).
namespace zephrakon::ui {

// The first executable file of that name in the folders of PATH.
[[nodiscard]] std::optional<std::filesystem::path> find_on_path(std::string_view name);

// Opens an address with the desktop's browser; false with `error`.
[[nodiscard]] bool open_address(std::string_view address, std::string& error);

// Opens a terminal in the folder; false with `error`.
[[nodiscard]] bool open_terminal(const std::filesystem::path& folder, std::string& error);

}  // namespace zephrakon::ui

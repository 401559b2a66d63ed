#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/result/result.h"
#include "window/shell/code_editor_choice.h"
#include "window/shell/language_choice.h"

// window.json in the data folder: the window program's own preferences. Reading never fails (a
// missing or damaged file gives the defaults); writing never loses the user's file (a damaged one
// is kept under a free ".bad" name first) and carries over keys it doesn't know. UI thread only.
namespace zephrakon::window {

struct WindowSettings {
    LanguageChoice language = LanguageChoice::system;
    ThemeChoice theme = ThemeChoice::system;
    bool close_quits = false;   // false: closing the main window hides it to the tray
    bool start_in_tray = true;  // a start at log-in opens in the tray (--tray)
    bool first_run_done = false;
    CodeEditorChoice code_editor;

    friend bool operator==(const WindowSettings&, const WindowSettings&) = default;
};

struct WindowSettingsLoad {
    WindowSettings settings;
    bool damaged = false;  // the file exists but can't be used as settings
};

// Larger files count as damaged.
inline constexpr std::size_t WindowSettingsLimit = 16384;

// The message when there is no data folder to save in.
inline constexpr std::string_view NoDataFolderError = "there's no folder for Zephrakon's files (XDG_DATA_HOME or HOME)";

// The data folder joined with "window.json"; nothing without a data folder.
[[nodiscard]] std::optional<std::filesystem::path> window_prefs_path(
    const std::optional<std::filesystem::path>& data_folder);

// The settings of window_prefs_path, the defaults without a data folder; a damaged file shows as
// the defaults until the next save deals with it.
[[nodiscard]] WindowSettings read_window_prefs(const std::optional<std::filesystem::path>& data_folder);

// save_window_settings to window_prefs_path. `kept_name` (cleared first) is the full path of a
// damaged file that was kept; it can be set on success and on failure.
[[nodiscard]] base::Result<void> write_window_prefs(const std::optional<std::filesystem::path>& data_folder,
                                                    const WindowSettings& settings, std::string& kept_name);

[[nodiscard]] WindowSettingsLoad read_window_settings(const std::filesystem::path& path);

// The defaults overlaid with what the text gives; a text that isn't a JSON object gives the defaults.
[[nodiscard]] WindowSettings parse_window_settings(std::string_view text);

// Writes the settings atomically, keeping the file's other keys. A damaged file is first moved to
// damaged_copy_name (the new file waits beside it as "<name>.new"); `kept_path` says where it went.
// Refusals: the atomic writer's, "can't keep the damaged <path>: <reason>", and "the damaged <path>
// was kept as <kept>, but the new one couldn't be put in its place: <system text>".
[[nodiscard]] base::Result<void> save_window_settings(const std::filesystem::path& path, const WindowSettings& settings,
                                                      std::filesystem::path& kept_path);

// The file's text: `existing`'s members (when it is an object) with the settings' keys set, sorted
// by key, indented by 2, UTF-8 unescaped (ill-formed bytes as U+FFFD), ending with a newline.
[[nodiscard]] std::string window_settings_json(const WindowSettings& settings, const nlohmann::json& existing);

// "<path>.bad", else "<path>.bad.2" to "<path>.bad.999": the first at which nothing is (a name
// whose state can't be read counts as free). Empty when all are taken.
[[nodiscard]] std::filesystem::path damaged_copy_name(const std::filesystem::path& path);

// Moves a file, never replacing one at `to`, and flushes the folder. Refusal: "can't move <from> to
// <to>: <system text>".
[[nodiscard]] base::Result<void> move_file(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace zephrakon::window

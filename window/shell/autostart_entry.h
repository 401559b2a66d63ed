#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result/result.h"

// Starting the window program when the user logs in: one XDG autostart entry per instance,
// "zephrakon.desktop" (or "zephrakon-<instance>.desktop") in $XDG_CONFIG_HOME/autostart (else
// ~/.config/autostart). The desktop may switch an entry off without removing it (Hidden=true, or
// X-GNOME-Autostart-enabled=false): such an entry reads as absent, and setting it writes it anew.
// UI thread only.
namespace zephrakon::window {

// The entry as read back.
struct RunEntry {
    std::string program_path;  // empty when the command can't be split
    bool tray = false;
    std::string instance;  // empty for the default instance

    friend bool operator==(const RunEntry&, const RunEntry&) = default;
};

// The refusal of a program path that the entry's Exec line can't hold.
inline constexpr std::string_view UnwritablePathError = "Zephrakon's path can't be written in the autostart entry";

// The part after "zephrakond-" when the name is longer than 10 characters and starts so; else empty.
[[nodiscard]] std::string instance_from_service_name(std::string_view service_name);

// "Zephrakon (<instance>)" for "zephrakond-<instance>", else "Zephrakon".
[[nodiscard]] std::string window_title(std::string_view service_name);

// The entry's file for the service name; nothing when neither XDG_CONFIG_HOME nor HOME is absolute.
[[nodiscard]] std::optional<std::filesystem::path> autostart_entry_path(std::string_view service_name);

// The Exec value: the quoted program path, then " --tray" when `tray`, then " --instance <name>"
// for a valid instance. Empty when the path isn't absolute or holds a character the Exec line would
// have to escape (", `, $, \, %) or a control character.
[[nodiscard]] std::string run_entry_command(std::string_view program_path, bool tray, std::string_view service_name);

// The whole desktop entry for that command, named `title`.
[[nodiscard]] std::string autostart_entry_text(std::string_view command, std::string_view title);

// Writes the entry (replacing one that was there, switched off or not). Refusals: UnwritablePathError
// and the atomic writer's.
[[nodiscard]] base::Result<void> write_autostart_entry(const std::filesystem::path& entry_path,
                                                       std::string_view program_path, bool tray,
                                                       std::string_view service_name);

// Removes the entry; a missing one is success. Refusal: "can't remove <path>: <system text>".
[[nodiscard]] base::Result<void> remove_autostart_entry(const std::filesystem::path& entry_path);

// Nothing when there is no entry or the desktop switched it off; refused with "can't read <path>"
// when it can't be read. An entry without a usable Exec line is an empty RunEntry.
[[nodiscard]] base::Result<std::optional<RunEntry>> read_autostart_entry(const std::filesystem::path& entry_path);

// The Exec value split into the program path and the window arguments: a quoted path runs to the
// next unescaped quote (\", \`, \$ and \\ stand for the character; a quote never closed takes the
// rest, without arguments); an unquoted one to the first space. Nothing for a blank command.
[[nodiscard]] std::optional<RunEntry> parse_run_entry_command(std::string_view command);

// The running program's entry for this instance: written with its own path when `enable`, else
// removed.
[[nodiscard]] base::Result<void> run_entry_set(bool enable, bool tray);

// read_autostart_entry of this instance's entry; nothing when there is no folder for it.
[[nodiscard]] base::Result<std::optional<RunEntry>> run_entry_read();

}  // namespace zephrakon::window

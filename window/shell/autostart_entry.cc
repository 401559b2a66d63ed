/*
 * Builds, writes, reads back and removes the desktop entry that starts the window at login. On the
 * way out, the service name gives the instance, the instance gives the file's name and the
 * --instance argument, and the quoted command is set into the entry's text and written as a whole.
 * On the way back, the file's lines are reduced to the command and a switched-off flag, and the
 * command is split into a path and window arguments. Nothing is kept between calls: the file is
 * the only state, so the reading side must keep understanding what the writing side produces.
 */
#include "window/shell/autostart_entry.h"

#include <system_error>
#include <vector>

#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/ipc/channel_name.h"
#include "core/settings/data_folder.h"
#include "platform/process/own_process.h"
#include "window/shell/window_arguments.h"

namespace zephrakon::window {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view ServicePrefix = "zephrakond-";
constexpr std::string_view EntryGroup = "[Desktop Entry]";
// Desktop entries are small; anything larger isn't one of ours.
constexpr std::size_t EntryLimit = 65536;

// A carriage return is dropped at the end only, so that lines ending in \r\n compare like those
// ending in \n.
std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The escapes of a desktop entry's string values: \s, \n, \t, \r and \\.
std::string unescaped_value(std::string_view value)
{
    std::string result;
    for (std::size_t index = 0; index < value.size(); ++index) {
        // A backslash as the last character has nothing to escape and is kept as it is.
        if (value[index] != '\\' || index + 1 == value.size()) {
            result.push_back(value[index]);
            continue;
        }
        const char next = value[++index];
        switch (next) {
        case 's':
            result.push_back(' ');
            break;
        case 'n':
            result.push_back('\n');
            break;
        case 't':
            result.push_back('\t');
            break;
        case 'r':
            result.push_back('\r');
            break;
        default:
            result.push_back('\\');
            result.push_back(next);
            break;
        }
    }
    return result;
}

// An exec that is unset means that the entry has no such line, which differs from a line with an
// empty value.
struct EntryKeys {
    std::optional<std::string> exec;
    bool switched_off = false;
};

// Reads line by line and skips what it doesn't know. When a key is repeated, the last Exec wins,
// while switched_off, once set, stays set.
EntryKeys read_entry_keys(std::string_view text)
{
    EntryKeys keys;
    bool in_entry_group = false;
    std::size_t start = 0;
    while (start < text.size()) {
        // The last line may lack its newline: find then gives npos, and the minimum turns that
        // into the end of the text.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = trimmed(text.substr(start, end - start));
        start = end + 1;
        if (line.starts_with("[")) {
            // Other groups, such as those for desktop actions, may have an Exec of their own, so
            // keys count only under the main heading.
            in_entry_group = line == EntryGroup;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!in_entry_group || line.starts_with("#") || equals == std::string_view::npos)
            continue;
        const std::string_view key = trimmed(line.substr(0, equals));
        // Split at the first equals sign, so later ones belong to the value: "Exec=/a --x=1" gives
        // "/a --x=1".
        const std::string value = unescaped_value(trimmed(line.substr(equals + 1)));
        if (key == "Exec")
            keys.exec = value;
        else if ((key == "Hidden" && value == "true") || (key == "X-GNOME-Autostart-enabled" && value == "false"))
            keys.switched_off = true;
    }
    return keys;
}

// Refuses awkward characters so that run_entry_command can put plain quotes around the path
// without escaping. Spaces are fine inside the quotes, and an empty path already fails the test
// for the leading slash.
bool path_is_writable(std::string_view path)
{
    if (!path.starts_with("/") || !core::is_valid_utf8(path))
        return false;
    for (const char c : path) {
        // Without the cast, the bytes of non-ASCII letters would be negative where char is signed,
        // and would be refused as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '"' || c == '`' || c == '$' || c == '\\' ||
            c == '%')
            return false;
    }
    return true;
}

// Splits on runs of blanks and gives quotes no meaning: " --tray  --instance work" becomes three
// arguments.
std::vector<std::string> split_arguments(std::string_view text)
{
    std::vector<std::string> arguments;
    std::size_t position = 0;
    while (true) {
        position = text.find_first_not_of(" \t", position);
        if (position == std::string_view::npos)
            return arguments;
        const std::size_t end = text.find_first_of(" \t", position);
        arguments.emplace_back(
            text.substr(position, end == std::string_view::npos ? std::string_view::npos : end - position));
        if (end == std::string_view::npos)
            return arguments;
        position = end;
    }
}

}  // namespace

// "zephrakond-work" gives "work"; "zephrakond" alone gives an empty string, which
// autostart_entry_path takes as the default instance.
std::string instance_from_service_name(std::string_view service_name)
{
    if (service_name.size() > ServicePrefix.size() - 1 && service_name.starts_with(ServicePrefix))
        return std::string(service_name.substr(ServicePrefix.size()));
    return {};
}

std::string window_title(std::string_view service_name)
{
    if (service_name.size() >= ServicePrefix.size() && service_name.starts_with(ServicePrefix))
        return "Zephrakon (" + std::string(service_name.substr(ServicePrefix.size())) + ")";
    return "Zephrakon";
}

std::optional<fs::path> autostart_entry_path(std::string_view service_name)
{
    std::optional<fs::path> config = core::env_absolute_path("XDG_CONFIG_HOME");
    if (!config) {
        const std::optional<fs::path> home = core::env_absolute_path("HOME");
        if (!home)
            return std::nullopt;
        // The fallback that the XDG base directory rules name for an unset XDG_CONFIG_HOME.
        config = *home / ".config";
    }
    const std::string instance = instance_from_service_name(service_name);
    const std::string file = instance.empty() ? "zephrakon.desktop" : "zephrakon-" + instance + ".desktop";
    return *config / "autostart" / file;
}

// "/opt/zephrakon" with tray and "zephrakond-work" gives "/opt/zephrakon" in quotes, then --tray
// --instance work. parse_run_entry_command takes this apart again, so the two must change
// together.
std::string run_entry_command(std::string_view program_path, bool tray, std::string_view service_name)
{
    if (!path_is_writable(program_path))
        return {};
    std::string command = "\"" + std::string(program_path) + "\"";
    if (tray)
        command += " --tray";
    const std::string instance = instance_from_service_name(service_name);
    if (is_valid_window_instance(instance))
        command += " --instance " + instance;
    return command;
}

// With the enabled key written as true and no Hidden line, this text reads back as switched on,
// whatever the replaced entry said.
std::string autostart_entry_text(std::string_view command, std::string_view title)
{
    std::string text;
    text.append(EntryGroup).append("\n");
    text.append("Type=Application\n");
    text.append("Name=").append(title).append("\n");
    text.append("Comment=Local web development environment\n");
    text.append("Exec=").append(command).append("\n");
    text.append("Terminal=false\n");
    text.append("X-GNOME-Autostart-enabled=true\n");
    return text;
}

base::Result<void> write_autostart_entry(const fs::path& entry_path, std::string_view program_path, bool tray,
                                         std::string_view service_name)
{
    const std::string command = run_entry_command(program_path, tray, service_name);
    // An empty command is the sign of a refused path. It is tested before the write, so an entry
    // already there stays untouched.
    if (command.empty())
        return base::failed(std::string(UnwritablePathError));
    return core::write_text_file(entry_path, autostart_entry_text(command, window_title(service_name)));
}

base::Result<void> remove_autostart_entry(const fs::path& entry_path)
{
    // With an error code given, fs::remove reports failure through it instead of throwing, and the
    // next test lets a missing file pass as success.
    std::error_code failure;
    fs::remove(entry_path, failure);
    if (failure && failure != std::errc::no_such_file_or_directory)
        return base::failed("can't remove " + core::path_to_utf8(entry_path) + ": " + core::system_error_text(failure));
    return base::succeeded();
}

base::Result<std::optional<RunEntry>> read_autostart_entry(const fs::path& entry_path)
{
    std::error_code failure;
    // symlink_status looks at the link itself, so a link whose target is gone counts as an entry
    // and goes on to the read rather than passing for absent.
    if (fs::symlink_status(entry_path, failure).type() == fs::file_type::not_found)
        return std::optional<RunEntry>();
    const std::optional<std::string> text = core::read_file_limited(entry_path, EntryLimit);
    if (!text)
        return base::failed("can't read " + core::path_to_utf8(entry_path));
    const EntryKeys keys = read_entry_keys(*text);
    // Tested before Exec, so a switched-off entry reads as absent even when its command is missing
    // or unusable.
    if (keys.switched_off)
        return std::optional<RunEntry>();
    if (!keys.exec)
        return std::optional<RunEntry>(RunEntry{});
    // A blank Exec value can't be parsed and becomes an empty RunEntry, so callers can tell a
    // broken entry from none.
    return std::optional<RunEntry>(parse_run_entry_command(*keys.exec).value_or(RunEntry{}));
}

std::optional<RunEntry> parse_run_entry_command(std::string_view command)
{
    const std::size_t first = command.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::nullopt;
    command.remove_prefix(first);
    RunEntry entry;
    std::string_view rest;
    if (command.front() == '"') {
        std::size_t index = 1;
        for (; index < command.size() && command[index] != '"'; ++index) {
            // Steps over the backslash and takes the next character as it is, so an escaped quote
            // doesn't end the path.
            if (command[index] == '\\' && index + 1 < command.size())
                ++index;
            entry.program_path.push_back(command[index]);
        }
        // The quote was never closed, so where the arguments would begin is unknown; tray and
        // instance keep their defaults.
        if (index == command.size())
            return entry;
        rest = command.substr(index + 1);
    } else {
        const std::size_t space = command.find(' ');
        entry.program_path = std::string(command.substr(0, space));
        // The rest still begins with its space, which split_arguments skips.
        rest = space == std::string_view::npos ? std::string_view() : command.substr(space);
    }
    const WindowArguments arguments = parse_window_arguments(split_arguments(rest));
    entry.tray = arguments.tray;
    entry.instance = arguments.instance;
    return entry;
}

base::Result<void> run_entry_set(bool enable, bool tray)
{
    const std::string service_name = core::ipc::instance_name();
    const std::optional<fs::path> entry_path = autostart_entry_path(service_name);
    if (!entry_path)
        return base::failed("there's no folder for the autostart entry (XDG_CONFIG_HOME or HOME)");
    // Removal comes first because it doesn't need the program's own path.
    if (!enable)
        return remove_autostart_entry(*entry_path);
    const std::optional<fs::path> program = platform::own_program_path();
    // The path's own bytes: one that isn't UTF-8 is refused as unwritable rather than converted.
    return write_autostart_entry(*entry_path, program ? program->native() : std::string(), tray, service_name);
}

base::Result<std::optional<RunEntry>> run_entry_read()
{
    const std::optional<fs::path> entry_path = autostart_entry_path(core::ipc::instance_name());
    if (!entry_path)
        return std::optional<RunEntry>();
    return read_autostart_entry(*entry_path);
}

}  // namespace zephrakon::window

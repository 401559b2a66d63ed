/*
 * Starts the desktop's helper programs for addresses, folders, files and terminals. Each public
 * opener goes through start_named, which looks the program up with find_on_path and hands the full
 * path and a separate argument list to client::start_exe, so no shell command line is put together
 * here. A program that isn't found comes back as a failed result with its name.
 */
#include "window/shell/desktop_programs.h"

#include "client/service_control.h"
#include "core/encodings/text_paths.h"
#include "core/mariadb/env_lines.h"
#include "core/system/environment_variable.h"

namespace zephrakon::window {

namespace fs = std::filesystem;

std::optional<fs::path> find_on_path(std::string_view name)
{
    auto path = core::get_env_utf8("PATH").value_or("/usr/local/bin:/usr/bin:/bin");
    std::size_t start = 0;
    // The test is <= so that a start just past a final colon is still a valid, empty folder:
    // "/usr/bin:" gives "/usr/bin" and then "".
    while (start <= path.size()) {
        auto end = path.find(':', start);
        auto folder = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Empty and relative folders are skipped, since they would depend on the current folder.
        if (!folder.empty() && folder.front() == '/') {
            std::error_code failure;
            auto candidate = fs::path(folder) / name;
            // The error_code form doesn't throw, so a missing or unreadable candidate just moves
            // the search on to the next folder.
            auto status = fs::status(candidate, failure);
            if (!failure && fs::is_regular_file(status) &&
                (status.permissions() & fs::perms::owner_exec) != fs::perms::none)
                return candidate;
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return std::nullopt;
}

namespace {

base::Result<void> start_named(std::string_view name, const std::vector<std::string>& args, const fs::path& folder)
{
    auto program = find_on_path(name);
    if (!program)
        return base::failed(std::string(name) + " wasn't found");
    return client::start_exe(*program, args, folder);
}

}  // namespace

base::Result<void> open_address(std::string_view address)
{
    return start_named("xdg-open", {std::string(address)}, {});
}

base::Result<void> show_folder(const fs::path& folder)
{
    return start_named("xdg-open", {folder.string()}, {});
}

std::string file_uri(const fs::path& file)
{
    std::string uri = "file://";
    for (const auto& name : file.relative_path())
        uri += "/" + core::percent_encode(name.string());
    return uri;
}

base::Result<void> show_file_in_folder(const fs::path& file)
{
    // The fallback depends on dbus-send being on the PATH, not on whether a file manager answers
    // the call.
    if (!find_on_path("dbus-send"))
        return show_folder(file.parent_path());
    // dbus-send sends a signal unless told the type, hence method_call. The last, empty string is
    // the startup id that ShowItems takes as its second argument.
    return start_named("dbus-send",
                       {"--session", "--type=method_call", "--dest=org.freedesktop.FileManager1",
                        "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1.ShowItems",
                        "array:string:" + file_uri(file), "string:"},
                       {});
}

base::Result<void> open_terminal(const fs::path& folder, const fs::path& shims)
{
    if (shims.empty())
        return start_named("x-terminal-emulator", {}, folder);
    // Looked up first and passed as a full path, because env searches the new PATH for a bare name
    // and could then pick a program from the shims folder.
    auto terminal = find_on_path("x-terminal-emulator");
    if (!terminal)
        return base::failed("x-terminal-emulator wasn't found");
    // env(1) sets the one variable for the terminal alone; the window's own PATH stays.
    auto path = core::get_env_utf8("PATH").value_or("");
    // The colon is left out when PATH is empty, since an empty entry at the end would stand for
    // the current folder.
    auto first = core::path_to_utf8(shims) + (path.empty() ? "" : ":" + path);
    return start_named("env", {"PATH=" + first, terminal->string()}, folder);
}

}  // namespace zephrakon::window

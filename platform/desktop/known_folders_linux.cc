/*
 * Works out the user's folders from HOME, XDG_CONFIG_HOME and user-dirs.dirs. user_folders and
 * documents_folder go the same way: absolute_variable finds the home and configuration folders,
 * read_user_dirs maps variable names to paths, and UserDirs supplies a default for a name that
 * isn't in the map. The file is read anew on each call, so an edit shows at the next one.
 */
#include "platform/desktop/known_folders.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zephrakon::platform {
namespace {

struct UserDir {
    std::string_view variable;      // the name in user-dirs.dirs
    std::string_view default_name;  // below $HOME when the file doesn't name it
};

// The order matters: user_folders returns the folders in it, and documents_folder takes its entry
// by index 1.
constexpr std::array<UserDir, 8> UserDirs{{
    {"XDG_DESKTOP_DIR", "Desktop"},
    {"XDG_DOCUMENTS_DIR", "Documents"},
    {"XDG_DOWNLOAD_DIR", "Downloads"},
    {"XDG_MUSIC_DIR", "Music"},
    {"XDG_PICTURES_DIR", "Pictures"},
    {"XDG_PUBLICSHARE_DIR", "Public"},
    {"XDG_TEMPLATES_DIR", "Templates"},
    {"XDG_VIDEOS_DIR", "Videos"},
}};

// Lexically normal and without a trailing separator, so that two spellings compare equal.
std::filesystem::path normal(const std::filesystem::path& path)
{
    // "/home/a/./b/" becomes "/home/a/b/", and the parent path then drops the last slash. "/" has
    // no relative part and stays as it is.
    std::filesystem::path result = path.lexically_normal();
    if (result.has_relative_path() && !result.has_filename())
        result = result.parent_path();
    return result;
}

// The lines NAME="value" of user-dirs.dirs, where a value may begin with $HOME/ or be absolute.
std::map<std::string, std::filesystem::path> read_user_dirs(const std::filesystem::path& file,
                                                            const std::filesystem::path& home)
{
    // A file that can't be opened gives no lines and so an empty map, which makes the callers use
    // the defaults.
    std::map<std::string, std::filesystem::path> folders;
    std::ifstream input(file);
    std::string line;
    while (std::getline(input, line)) {
        const std::size_t equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string::npos)
            continue;
        std::string value = line.substr(equals + 1);
        // The size check stops a single quote mark from counting as both the opening and the
        // closing one.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"')
            continue;
        value = value.substr(1, value.size() - 2);
        constexpr std::string_view HomePrefix = "$HOME";
        std::filesystem::path folder;
        // The prefix must be followed by '/' or the end, so "$HOMES/x" isn't taken for it. With
        // home /home/a, "$HOME/Music" gives /home/a/Music.
        if (value.rfind(HomePrefix, 0) == 0 && (value.size() == HomePrefix.size() || value[HomePrefix.size()] == '/'))
            folder = home.string() + value.substr(HomePrefix.size());
        else if (!value.empty() && value.front() == '/')
            folder = value;
        else
            continue;
        // When a name occurs twice, the later line wins.
        folders[line.substr(0, equals)] = normal(folder);
    }
    return folders;
}

}  // namespace

std::optional<std::filesystem::path> absolute_variable(const char* name)
{
    const char* value = std::getenv(name);
    // An empty value has its terminator first and is refused here too.
    if (value == nullptr || value[0] != '/')
        return std::nullopt;
    return std::filesystem::path(value);
}

std::vector<std::filesystem::path> user_folders()
{
    const auto home = absolute_variable("HOME");
    if (!home)
        return {};
    const std::filesystem::path config = absolute_variable("XDG_CONFIG_HOME").value_or(*home / ".config");
    const auto named = read_user_dirs(config / "user-dirs.dirs", *home);
    const std::filesystem::path normal_home = normal(*home);
    std::vector<std::filesystem::path> folders{*home};
    for (const UserDir& dir : UserDirs) {
        const auto found = named.find(std::string(dir.variable));
        const std::filesystem::path folder = found != named.end() ? found->second : *home / dir.default_name;
        // Both sides are normalised, so a HOME of "/home/a/" still matches a folder given as
        // "/home/a".
        if (normal(folder) != normal_home)
            folders.push_back(folder);
    }
    return folders;
}

// Unlike user_folders, this doesn't leave out a folder that is $HOME itself.
std::optional<std::filesystem::path> documents_folder()
{
    const auto home = absolute_variable("HOME");
    if (!home)
        return std::nullopt;
    const std::filesystem::path config = absolute_variable("XDG_CONFIG_HOME").value_or(*home / ".config");
    const auto named = read_user_dirs(config / "user-dirs.dirs", *home);
    const auto found = named.find(std::string(UserDirs[1].variable));
    return found != named.end() ? found->second : *home / UserDirs[1].default_name;
}

}  // namespace zephrakon::platform

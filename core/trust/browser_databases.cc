/*
 * Finds the certificate databases of the user's Chromium and Firefox and words them for messages.
 * user_browser_databases takes the base folders from the environment and hands them to
 * browser_databases, which tries fixed Chromium locations and then reads the profiles.ini of each
 * possible Firefox home through firefox_profiles. Every hit goes through add_once, so a folder
 * appears once however many routes lead to it.
 */
#include "core/trust/browser_databases.h"

#include <algorithm>

#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/settings/data_folder.h"
#include "platform/trust/nss_database.h"

namespace zephrakon::core {
namespace {

constexpr std::size_t ProfilesIniLimit = 1024 * 1024;

// A carriage return is cut only at the right end, which makes CRLF files parse like LF ones. The
// result is a view into the caller's text.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The section being read. It is replaced at each header, so a key one profile lacks can't keep the
// value of the profile before.
struct Section {
    bool is_profile = false;
    std::string name;
    std::string path;
    bool relative = false;
};

void keep_profile(const Section& section, const std::filesystem::path& ini_folder,
                  std::vector<FirefoxProfile>& profiles)
{
    if (!section.is_profile || section.path.empty())
        return;
    std::filesystem::path path = utf8_to_path(section.path);
    // Path=ab.default under /home/u/.mozilla/firefox becomes /home/u/.mozilla/firefox/ab.default,
    // with or without IsRelative=1. An absolute path survives the join, because the / operator of
    // std::filesystem::path then drops the left side.
    if (section.relative || !path.is_absolute())
        path = ini_folder / path;
    profiles.push_back({section.name, path.lexically_normal()});
}

// The Firefox homes under `home`: each the folder of a profiles.ini.
std::vector<std::filesystem::path> firefox_homes(const std::filesystem::path& home,
                                                 const std::filesystem::path& config_home)
{
    const std::filesystem::path flatpak = home / ".var" / "app" / "org.mozilla.firefox";
    return {
        home / ".mozilla" / "firefox",
        config_home / "mozilla" / "firefox",
        home / "snap" / "firefox" / "common" / ".mozilla" / "firefox",
        flatpak / ".mozilla" / "firefox",
        flatpak / "config" / "mozilla" / "firefox",
    };
}

void add_once(BrowserDatabase database, std::vector<BrowserDatabase>& databases)
{
    // Normalizing first lets two spellings of one folder compare equal; symbolic links are not
    // resolved. The first entry for a folder wins, and its browser and profile name stay.
    database.folder = database.folder.lexically_normal();
    auto same = [&](const BrowserDatabase& known) { return known.folder == database.folder; };
    if (std::none_of(databases.begin(), databases.end(), same))
        databases.push_back(std::move(database));
}

}  // namespace

std::vector<FirefoxProfile> firefox_profiles(std::string_view ini_text, const std::filesystem::path& ini_folder)
{
    std::vector<FirefoxProfile> profiles;
    Section section;
    while (!ini_text.empty()) {
        std::size_t newline = ini_text.find('\n');
        std::string_view line = trimmed(ini_text.substr(0, newline));
        // The last line may have no line feed. npos + 1 would wrap to 0, remove nothing and keep
        // the loop running forever.
        ini_text.remove_prefix(newline == std::string_view::npos ? ini_text.size() : newline + 1);
        if (line.starts_with('[')) {
            // A header closes the section before it. At the first header that section is normally
            // blank, and keep_profile drops it.
            keep_profile(section, ini_folder, profiles);
            section = Section{};
            // [Profile0] counts; [General] doesn't, so its keys are read and then dropped.
            section.is_profile = line.starts_with("[Profile") && line.ends_with(']');
            continue;
        }
        // Only the first equals sign splits the line: Name=a=b gives the name a=b.
        std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        std::string_view key = trimmed(line.substr(0, equals));
        std::string_view value = trimmed(line.substr(equals + 1));
        if (key == "Name")
            section.name = value;
        else if (key == "Path")
            section.path = value;
        else if (key == "IsRelative")
            section.relative = value == "1";
    }
    // No header follows the last section, so it has to be closed here.
    keep_profile(section, ini_folder, profiles);
    return profiles;
}

std::vector<BrowserDatabase> browser_databases(const std::filesystem::path& home,
                                               const std::filesystem::path& config_home)
{
    std::vector<BrowserDatabase> databases;
    // Listed even when no database exists there yet, so the result is never empty. The locations
    // below must already hold a database.
    add_once({"Chromium", {}, home / ".pki" / "nssdb"}, databases);
    for (const std::filesystem::path& folder : {home / "snap" / "chromium" / "current" / ".pki" / "nssdb",
                                                home / ".var" / "app" / "org.chromium.Chromium" / ".pki" / "nssdb"})
        if (platform::nss_database_exists(folder))
            add_once({"Chromium", {}, folder}, databases);
    for (const std::filesystem::path& firefox_home : firefox_homes(home, config_home)) {
        auto ini = read_file_limited(firefox_home / "profiles.ini", ProfilesIniLimit);
        if (!ini)
            continue;
        for (const FirefoxProfile& profile : firefox_profiles(*ini, firefox_home))
            if (platform::nss_database_exists(profile.folder))
                add_once({"Firefox", profile.name, profile.folder}, databases);
    }
    return databases;
}

std::vector<BrowserDatabase> user_browser_databases()
{
    auto home = env_absolute_path("HOME");
    // The one case that gives an empty list; callers in root_store.cc report it as HOME not being
    // set.
    if (!home)
        return {};
    return browser_databases(*home, env_absolute_path("XDG_CONFIG_HOME").value_or(*home / ".config"));
}

std::string browsers_text(const std::vector<BrowserDatabase>& databases)
{
    // Whatever isn't Firefox counts as Chromium, and several of those still give the word once.
    // One Chromium and two Firefox databases give "Chromium, Firefox (2 profiles)".
    std::size_t firefox = std::count_if(databases.begin(), databases.end(),
                                        [](const BrowserDatabase& database) { return database.browser == "Firefox"; });
    std::string text;
    if (firefox < databases.size())
        text = "Chromium";
    if (firefox > 0) {
        if (!text.empty())
            text += ", ";
        text += "Firefox";
        if (firefox > 1)
            text += " (" + std::to_string(firefox) + " profiles)";
    }
    return text;
}

std::string database_label(const BrowserDatabase& database)
{
    std::string label = database.browser;
    if (!database.profile.empty())
        label += " profile \"" + database.profile + "\"";
    return label + " (" + path_to_utf8(database.folder) + ")";
}

}  // namespace zephrakon::core

#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The NSS certificate databases the user's browsers read, which together are this user's trusted
// roots on Linux: Chromium's shared ~/.pki/nssdb (and the snap and flatpak Chromium's own), and
// the cert9.db of each Firefox profile in the profiles.ini of every Firefox home (the classic
// ~/.mozilla/firefox, which Firefox ESR shares, the XDG $XDG_CONFIG_HOME/mozilla/firefox of newer
// releases, the snap's and the flatpak's). Reads only.
namespace zephrakon::core {

struct BrowserDatabase {
    std::string browser;           // "Chromium" or "Firefox"
    std::string profile;           // the Firefox profile's name; empty for Chromium
    std::filesystem::path folder;  // the folder that holds (or, for ~/.pki/nssdb, is to hold) cert9.db
};

// One profile of a profiles.ini: its name and its folder.
struct FirefoxProfile {
    std::string name;
    std::filesystem::path folder;
};

// The [ProfileN] sections of a profiles.ini read from `ini_folder`; a relative Path (IsRelative=1,
// or a path that isn't absolute) is taken from that folder. Sections without a Path are left out.
[[nodiscard]] std::vector<FirefoxProfile> firefox_profiles(std::string_view ini_text,
                                                           const std::filesystem::path& ini_folder);

// Every database under `home`, with `config_home` the XDG configuration folder: ~/.pki/nssdb
// always (made when missing), first; the others only when their cert9.db exists, each folder once.
[[nodiscard]] std::vector<BrowserDatabase> browser_databases(const std::filesystem::path& home,
                                                             const std::filesystem::path& config_home);

// The same for this user: HOME, and XDG_CONFIG_HOME when absolute (else ~/.config). Empty when HOME
// isn't an absolute path.
[[nodiscard]] std::vector<BrowserDatabase> user_browser_databases();

// The browsers that `databases` reach, for messages: "Chromium, Firefox (2 profiles)"; one
// Firefox profile is plain "Firefox".
[[nodiscard]] std::string browsers_text(const std::vector<BrowserDatabase>& databases);

// One database for messages: Firefox profile "default-esr" (<folder>), or Chromium (<folder>).
[[nodiscard]] std::string database_label(const BrowserDatabase& database);

}  // namespace zephrakon::core

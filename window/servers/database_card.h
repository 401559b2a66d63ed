#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/mariadb_settings.h"
#include "window/shell/ui_language.h"
#include "window/shell/ui_text_id.h"

// What the Database page knows of one MariaDB series: the settings client/ reads as a card, its
// server line, the user's pending edits over it with the change request they make, and the checks
// of a port and of a new root password. Pure functions, UI thread.
namespace zephrakon::window {

using DatabaseServer = client::MariaDbServer;
using DatabaseCard = client::MariaDbSettings;

// The pending edits: a my.ini value (none: back to the default), the port text (empty: no fixed
// port) and keep running, each only when edited.
struct DatabaseEdits {
    std::map<std::string, std::optional<std::string>> ini;
    std::optional<std::string> port;
    std::optional<bool> keep_running;
    [[nodiscard]] bool empty() const { return ini.empty() && !port && !keep_running; }
};

struct MariaDbSetting {
    std::string_view key;    // the name in the card's maps and the edits
    std::string_view label;  // the option as my.ini writes it
};

struct ServerButtons {
    bool can_start = false;
    bool can_stop = false;
    bool can_restart = false;
    friend bool operator==(const ServerButtons&, const ServerButtons&) = default;
};

// The page's eight settings, in order.
[[nodiscard]] const std::vector<MariaDbSetting>& mariadb_setting_list();
// The keys of that list, for matching a refusal's message.
[[nodiscard]] std::vector<std::string> mariadb_setting_keys();

[[nodiscard]] bool edited_db_flag(const DatabaseCard& card, const DatabaseEdits& edits, const std::string& key);
[[nodiscard]] std::string edited_my_ini_value(const DatabaseCard& card, const DatabaseEdits& edits,
                                              const std::string& key);
void reset_my_ini_edit(const DatabaseCard& card, DatabaseEdits& edits, const std::string& key);
// The text trimmed: the card's own value drops the edit, an empty one resets a changed setting.
void set_my_ini_edit(const DatabaseCard& card, DatabaseEdits& edits, const std::string& key, std::string_view text);
[[nodiscard]] bool keep_running_value(const DatabaseCard& card, const DatabaseEdits& edits);
void toggle_db_keep_running(const DatabaseCard& card, DatabaseEdits& edits);
[[nodiscard]] std::string port_text(const DatabaseCard& card, const DatabaseEdits& edits);
void set_port_edit(const DatabaseCard& card, DatabaseEdits& edits, std::string_view text);
// An edited, non-empty port that isn't 1 to 5 digits of 1024 to 65535.
[[nodiscard]] bool port_edit_invalid(const DatabaseEdits& edits);
// The change the edits make: only what was edited, a port only when it is valid or cleared.
[[nodiscard]] client::MariaDbChange database_change(const DatabaseEdits& edits);

[[nodiscard]] ServerButtons mariadb_server_flags(const DatabaseServer& server);
[[nodiscard]] std::string server_status_text(const DatabaseServer& server, UiLanguage language);
[[nodiscard]] std::string mariadb_apply_note(const DatabaseCard& card, const DatabaseServer& server,
                                             UiLanguage language);
// The names joined, "_shared" said as the shared sites.
[[nodiscard]] std::string used_by_text(const std::vector<std::string>& names, UiLanguage language);
// The warning for a custom.ini option this MariaDB doesn't know; none for a known one.
[[nodiscard]] std::optional<std::string> unknown_option_note(const DatabaseCard& card, std::string_view key,
                                                             UiLanguage language);
// What is wrong with a new root password: 8 to 100 bytes of printable ASCII without blanks.
[[nodiscard]] std::optional<UiTextId> root_password_problem(std::string_view password);

}  // namespace zephrakon::window

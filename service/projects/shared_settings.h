#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result/result.h"
#include "core/projects/project_settings.h"
#include "core/settings/app_config.h"
#include "service/projects/www_folders.h"

// The shared sites: every folder of one www folder served below one address through one PHP pool.
// Their settings are the `shared` member of config.json. Free of shared state: the functions work
// on the settings they are given; the registry holds its lock around reading and saving them.
namespace zephrakon::service {

// The `shared` member in memory.
struct SharedSettings {
    bool on = false;                                // the shared sites are served
    std::optional<std::filesystem::path> dir;       // absolute and lexically normal; none: the default
    std::optional<std::string> php;                 // normal version text; none: the newest installed
    core::WebServer web = core::WebServer::apache;  // apache whenever the member is absent
    std::optional<core::DatabaseChoice> database;   // the database they ask for
};

// The member as a record; the reason when it can't be used.
[[nodiscard]] base::Result<SharedSettings> read_shared_settings(const core::AppConfig& settings);

// Replaces the member in memory, keeping members of it that aren't interpreted here.
void write_shared_settings(core::AppConfig& settings, const SharedSettings& shared);

// The folder named www beside the default projects folder; none without a home folder. Nothing
// is created or looked at.
[[nodiscard]] std::optional<std::filesystem::path> default_www_dir();

// `dir` when set, else default_www_dir().
[[nodiscard]] std::optional<std::filesystem::path> shared_www_dir(const SharedSettings& shared);

// The shared sites' settings in the form of a project's: the defaults with this php text (even
// when empty), web and database.
[[nodiscard]] core::ProjectSettings shared_site_settings(const SharedSettings& shared, const std::string& php_version);

// "mariadb-11.4".
[[nodiscard]] std::string database_choice_text(const core::DatabaseChoice& database);

// "apache" or "nginx", as the settings write it.
[[nodiscard]] std::string_view web_server_name(core::WebServer web);

// The shared sites as shared.get describes them.
struct SharedSitesView {
    SharedSettings settings;                           // as stored
    std::optional<std::filesystem::path> www;          // the folder served: dir, else the default
    std::optional<std::filesystem::path> default_www;  // none without a home folder
    std::optional<std::vector<WwwFolder>> folders;     // the www folder's sites, when asked for
};

// The view of these settings; `config_unreadable` when the member can't be used. The folder list
// is gathered only `with_folders`.
[[nodiscard]] base::Result<SharedSitesView> shared_view(const core::AppConfig& settings, bool with_folders);

// The shared sites' address: http(s)://localhost with the port unless it is the standard one.
[[nodiscard]] std::string site_url(std::uint16_t http_port, std::uint16_t https_port, bool https);

}  // namespace zephrakon::service

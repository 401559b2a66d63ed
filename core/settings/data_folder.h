#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

// Where the data folder is, and what lies where below it: the one place that spells its layout.
// Nothing here touches the disk.
namespace zephrakon::core {

// The key under which the runtime list offers files for this platform.
[[nodiscard]] std::string_view platform_tag();

// The environment variable as a path, only when it is set, non-empty and absolute (begins with '/').
// A relative value is ignored whatever its bytes; an absolute one that isn't UTF-8 throws
// std::system_error.
[[nodiscard]] std::optional<std::filesystem::path> env_absolute_path(const char* name);

// The data folder: ZEPHRAKON_DATA_DIR, else $XDG_DATA_HOME/zephrakon, else
// $HOME/.local/share/zephrakon; each only when absolute. No value when none of them is. Each
// program calls this once, at the top of its main, and hands the folder on.
[[nodiscard]] std::optional<std::filesystem::path> locate_data_folder();

// The data folder and its layout: every file and folder the programs keep below it, by what it
// holds. A value; nothing here touches the disk.
class DataFolder {
public:
    explicit DataFolder(std::filesystem::path root)
        : root_(std::move(root))
    {
    }

    [[nodiscard]] const std::filesystem::path& root() const { return root_; }

    // config.json: the service's settings.
    [[nodiscard]] std::filesystem::path config_file() const;
    // integration.json: what the shims and the command-line tool read of the projects.
    [[nodiscard]] std::filesystem::path integration_file() const;
    // window.json: the window program's own settings.
    [[nodiscard]] std::filesystem::path window_settings_file() const;
    // logs/zephrakond.log: the service's log.
    [[nodiscard]] std::filesystem::path service_log() const;

    [[nodiscard]] std::filesystem::path downloads() const;
    [[nodiscard]] std::filesystem::path runtimes() const;
    [[nodiscard]] std::filesystem::path updates() const;
    [[nodiscard]] std::filesystem::path shims() const;
    // templates: the working folders of new-project jobs, "job-<id>".
    [[nodiscard]] std::filesystem::path templates() const;
    [[nodiscard]] std::filesystem::path template_job_work(std::int64_t id) const;
    [[nodiscard]] std::filesystem::path secrets() const;
    // certs: the local certificate authority and the sites' certificates.
    [[nodiscard]] std::filesystem::path certs() const;
    [[nodiscard]] std::filesystem::path phpmyadmin() const;

    // web: the web front's configuration, pid file, temporary files and logs.
    [[nodiscard]] std::filesystem::path web() const;
    // web/logs and web/apps: the web front's logs and the apps' own.
    [[nodiscard]] std::filesystem::path web_logs() const;
    [[nodiscard]] std::filesystem::path web_apps() const;
    // cli/php: the php.ini files of PHP run from the command line, and their error logs.
    [[nodiscard]] std::filesystem::path cli_php() const;

    // php/<series>/custom.ini: the user's own PHP settings of a series.
    [[nodiscard]] std::filesystem::path php_custom_ini(std::string_view series) const;
    // apache/custom.conf, and apache/final-httpd.conf: the whole configuration last written.
    [[nodiscard]] std::filesystem::path apache_custom_conf() const;
    [[nodiscard]] std::filesystem::path apache_final_conf() const;
    // mariadb/<series>/custom.ini: the user's own MariaDB settings of a series.
    [[nodiscard]] std::filesystem::path mariadb_custom_ini(std::string_view series) const;
    // data: the database servers' homes; data/mariadb-<series>: one series' home.
    [[nodiscard]] std::filesystem::path database_homes() const;
    [[nodiscard]] std::filesystem::path mariadb_home(std::string_view series) const;

    // backups: the working folders of backup jobs, "job-<id>", and "interrupted".
    [[nodiscard]] std::filesystem::path backup_work() const;
    [[nodiscard]] std::filesystem::path backup_job_work(std::int64_t id) const;
    [[nodiscard]] std::filesystem::path interrupted_backup_work() const;
    // backups-saved: today's databases a restore kept, when the backup's own folder can't hold them.
    [[nodiscard]] std::filesystem::path saved_databases() const;

    // state/: what the programs keep for themselves.
    [[nodiscard]] std::filesystem::path manifest() const;
    [[nodiscard]] std::filesystem::path manifest_signature() const;
    [[nodiscard]] std::filesystem::path manifest_state() const;
    // state/process-groups: the groups of the children the service runs (see ProcessGroupLedger).
    [[nodiscard]] std::filesystem::path process_groups() const;
    [[nodiscard]] std::filesystem::path computer_id() const;
    // state/backup-leftovers: what interrupted backup jobs left to finish.
    [[nodiscard]] std::filesystem::path backup_leftovers() const;

private:
    std::filesystem::path root_;  // absolute
};

// The web folder's own layout (DataFolder::web()), for the code that is handed that folder.
// logs: the web front's logs (nginx's, Apache's, the PHP pools').
[[nodiscard]] std::filesystem::path web_logs_folder(const std::filesystem::path& web_folder);
// logs/sites: the sites' request logs; logs/sites/<site>.log: one site's (the shared sites' too).
[[nodiscard]] std::filesystem::path site_logs_folder(const std::filesystem::path& web_folder);
[[nodiscard]] std::filesystem::path site_log_path(const std::filesystem::path& web_folder, std::string_view site);
// apps: the apps' logs; apps/<app>.log: one app's.
[[nodiscard]] std::filesystem::path app_logs_folder(const std::filesystem::path& web_folder);
[[nodiscard]] std::filesystem::path app_log_path(const std::filesystem::path& web_folder, std::string_view app);
// temp: nginx's temporary files.
[[nodiscard]] std::filesystem::path web_temp_folder(const std::filesystem::path& web_folder);
// pools/<pool>: a PHP pool's php.ini and its sessions, uploads and temporary files.
[[nodiscard]] std::filesystem::path php_pool_folder(const std::filesystem::path& web_folder, std::string_view pool);

}  // namespace zephrakon::core

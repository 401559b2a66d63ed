#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result/result.h"

// The httpd.conf of the shared Apache backend behind nginx: fixed settings, the modules, one
// virtual host per project served through Apache, the shared sites, and the user's checked
// lines at the end. "{port}" stands wherever the backend's own port goes. Pure.
namespace zephrakon::core {

struct ApacheVhost {
    std::string name;                       // the project's name
    std::filesystem::path root;             // its served folder
    std::vector<std::uint16_t> pool_ports;  // its PHP pool's workers; empty for none
    bool https = false;                     // nginx serves it over HTTPS
};

struct ApacheSharedSites {
    std::filesystem::path www_folder;
    std::vector<std::uint16_t> pool_ports;
    bool https = false;
};

struct ApacheSpec {
    std::filesystem::path server_root;     // apache_root of the install
    std::filesystem::path modules_folder;  // <server root>/modules
    std::filesystem::path web_folder;
    std::string log_level = "warn";
    // The request trace: its lines hold cookies and credentials, so they go to a log of their own
    // (apache-trace.log, kept 0600) rather than to apache-error.log, which the user is shown.
    bool trace = false;
    std::vector<ApacheVhost> vhosts;  // in site-plan order
    std::optional<ApacheSharedSites> shared;
    std::vector<std::string> modules;  // in load order; empty: the MPM and the 22 default modules
    std::string custom_lines;          // as check_custom_conf gives them; empty for none
    std::string custom_source;         // custom.conf's path, named above the custom lines
    std::int64_t read_seconds = 300;   // Timeout and ProxyTimeout: how long a PHP page may take
};

// The configuration text; refused with a message naming a path Apache can't use or a project name
// that can't be a host name.
[[nodiscard]] base::Result<std::string> write_apache_conf(const ApacheSpec& spec);

// The digit classes of the client port's last digit that spread PHP requests over `count`
// workers (clamped to 1..10): two give [0-4] and [5-9].
[[nodiscard]] std::vector<std::string> remote_port_classes(std::size_t count);

// <web>/logs/apache-error.log, or <web>/logs/apache-trace.log while tracing.
[[nodiscard]] std::filesystem::path apache_error_log(const std::filesystem::path& web_folder, bool trace);

// The backend's own files under <web>/apache.
[[nodiscard]] std::filesystem::path apache_folder(const std::filesystem::path& web_folder);

// <apache>/empty: the catch-all host's document root; <apache>/run-<port>: the runtime folder of
// the backend on that port ("{port}" in the configuration text).
[[nodiscard]] std::filesystem::path apache_empty_folder(const std::filesystem::path& apache_folder);
[[nodiscard]] std::filesystem::path apache_run_folder(const std::filesystem::path& apache_folder,
                                                      std::string_view port);

}  // namespace zephrakon::core

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/php/php_front_limits.h"

// What the nginx front is to serve, gathered by the web reload for the configuration writer.
namespace zephrakon::service {

using CertificateFiles = std::pair<std::filesystem::path, std::filesystem::path>;  // certificate, key

// One served project at <name>.localhost.
struct NginxSite {
    std::string name;
    std::filesystem::path root;                   // the served folder
    std::vector<std::uint16_t> pool_ports;        // its PHP pool's worker ports; empty without PHP
    std::filesystem::path idle_log;               // the pool's access log; empty for none
    std::optional<CertificateFiles> certificate;  // present when served over HTTPS
    std::optional<std::uint16_t> app_port;        // the app runner's (or the Apache backend's) front port
    std::filesystem::path request_log;            // <web>/logs/sites/<name>.log; empty for none
    // From its pool's php.ini values (also for a site behind the Apache backend); none without PHP.
    std::optional<core::PhpFrontLimits> php_limits;
};

// The shared www folder at localhost and <folder>.localhost.
struct NginxSharedSites {
    std::filesystem::path www_folder;
    std::filesystem::path list_script;      // the shared-sites page
    std::vector<std::uint16_t> pool_ports;  // required
    std::filesystem::path idle_log;
    std::optional<std::uint16_t> apache_port;
    std::filesystem::path request_log;
    std::filesystem::path cert_file;
    std::filesystem::path key_file;
    bool tls = false;                           // both files are set then
    std::vector<std::string> names_not_served;  // registered projects that keep their names
};

// phpMyAdmin at phpmyadmin.localhost.
struct NginxPhpMyAdmin {
    std::filesystem::path root;
    std::filesystem::path signon_script;
    std::vector<std::uint16_t> pool_ports;  // required
    std::filesystem::path idle_log;
    std::optional<CertificateFiles> certificate;
};

struct NginxInput {
    std::filesystem::path nginx_folder;  // its conf/mime.types is used
    std::filesystem::path web_folder;    // nginx's prefix folder
    std::uint16_t http_port = 0;
    std::uint16_t https_port = 0;
    bool ipv6 = false;            // every listen line is repeated for [::1]
    bool http2_directive = true;  // "http2 on;" rather than " ssl http2"
    std::string config_id;        // the default server answers it at /.zephrakon/config-id; empty: no answer
    std::vector<NginxSite> sites;
    std::optional<NginxSharedSites> shared;
    std::optional<NginxPhpMyAdmin> phpmyadmin;
};

}  // namespace zephrakon::service

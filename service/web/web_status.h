#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/apps/app_run_status.h"
#include "core/php/php_pool_status.h"
#include "service/web/apache_backend.h"
#include "service/web/web_plan.h"
#include "service/web/web_ports.h"

// The web front's state as its status and reload answer it: nginx, each site, the pools, the
// apps and the Apache backend. A record, read by the requests that show the
// sites and written as JSON by the web requests.
namespace zephrakon::service {

// One site as it is served now. Empty texts and lists are members the site doesn't have.
struct WebSiteStatus {
    std::string address;             // empty while it isn't served
    std::optional<std::string> app;  // the app kind ("apache", "node", "python") of a site an app serves
    std::optional<std::string> run;  // how its pool or app runs ("running", "sleeping"...)
    std::string error;               // its app runner's last error
    std::string command;             // the command its app runner runs
    std::optional<std::string> pool;
    WebSiteState state = WebSiteState::served;
    std::vector<std::string> missing;    // the runtimes it still needs
    std::string problem;                 // why it can't be served
    std::optional<std::string> version;  // phpMyAdmin's only
    bool name_taken = false;             // phpMyAdmin's only: a project took its name

    friend bool operator==(const WebSiteStatus&, const WebSiteStatus&) = default;
};

struct NginxStatus {
    bool running = false;
    std::string version;
    bool tls = false;        // host certificates are in use
    bool https_off = false;  // the "https" web setting is off
    std::optional<int> pid;
    std::optional<WebPorts> ports;           // what it serves on, once started or reloaded
    std::vector<std::uint16_t> ports_taken;  // asked ports found taken at that choice
    std::string error;                       // the last start, reload or stop failure

    friend bool operator==(const NginxStatus&, const NginxStatus&) = default;
};

struct WebStatus {
    std::vector<core::PhpPoolStatus> pools;          // each pool's, in name order
    std::map<std::string, core::AppRunStatus> apps;  // each app runner's, by app name
    NginxStatus nginx;
    std::optional<ApacheStatus> apache;          // the Apache backend's; none without one
    std::map<std::string, WebSiteStatus> sites;  // the served projects by name
    std::optional<WebSiteStatus> shared;         // the shared sites, once planned
    std::optional<WebSiteStatus> phpmyadmin;
    std::int64_t idle_seconds = 0;  // after which a pool or app goes to sleep
    std::string error;              // the last reload's problems, "; " between them

    friend bool operator==(const WebStatus&, const WebStatus&) = default;
};

}  // namespace zephrakon::service

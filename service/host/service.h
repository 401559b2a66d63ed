#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <shared_mutex>
#include <span>
#include <string>
#include <vector>

#include "core/ipc/connection.h"
#include "core/ipc/server.h"
#include "core/processes/process_group_ledger.h"
#include "core/protocol/request.h"
#include "core/runtimes/kept_runtimes.h"
#include "core/secrets/secret_store.h"
#include "service/backups/backup_service.h"
#include "service/database/database_service.h"
#include "service/database/phpmyadmin_service.h"
#include "service/host/connection_count.h"
#include "service/host/database_changes.h"
#include "service/host/database_holds.h"
#include "service/host/dispatcher.h"
#include "service/host/kept_answer.h"
#include "service/host/memory_figure.h"
#include "service/host/service_log.h"
#include "service/host/web_holds.h"
#include "service/host/web_sites.h"
#include "service/projects/config_store.h"
#include "service/projects/mariadb_settings_service.h"
#include "service/projects/php_settings_service.h"
#include "service/projects/project_registry.h"
#include "service/projects/projects_folder.h"
#include "service/projects/runtime_defaults.h"
#include "service/projects/shared_sites.h"
#include "service/runtimes/runtime_service.h"
#include "service/runtimes/update_service.h"
#include "service/templates/template_service.h"
#include "service/web/apache_settings_service.h"
#include "service/web/certs/certificate_service.h"
#include "service/web/web_service.h"
#include "service/web/web_settings_service.h"

namespace zephrakon::service {

// At most this many connections are served at once; a further one is closed without a reply.
inline constexpr int MaxConnections = 64;

// The services the record owns, in the order it releases them (the enumerators' order): each goes
// before what it reaches, so that none outlives a service its hooks or references call.
enum class OwnedService : std::uint8_t {
    log,
    templates,
    backups,
    database_holds,
    database_changes,
    phpmyadmin,
    databases,
    secrets,
    web_holds,
    web_sites,
    apache_settings,
    web_settings,
    web,
    certificates,
    runtime_defaults,
    projects_folder,
    shared_sites,
    mariadb_settings,
    php_settings,
    projects,
    config,
    updates,
    runtimes,
    installed_runtimes,
    process_groups,
};
inline constexpr std::size_t OwnedServices = static_cast<std::size_t>(OwnedService::process_groups) + 1;

// The service program's central record: it owns the channel server and every service, and the
// state that requests share. Made once with a shared owner; each connection thread holds another
// owner while it serves. Services that need each other are wired through small interfaces and
// callbacks that hold a plain pointer to this record or a service, sound because the shutdown
// stops them before it is released. The record releases its services in `OwnedService`'s order,
// not in the order they are declared below.
struct Service {
    Service();
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    std::shared_ptr<core::ipc::Server> server;  // the channel server, taken over at start-up

    // The process groups of every child the services start, noted in the data folder so that the
    // next start ends what a crash left running; only with a data folder. Released after the
    // services: their children are ended before it goes.
    std::unique_ptr<core::ProcessGroupLedger> process_groups;

    // The installed runtimes as the upkeep and the web front's rechecks read them; only with a data
    // folder. Released after the web front, which reaches it.
    std::unique_ptr<core::KeptRuntimes> installed_runtimes;
    std::unique_ptr<RuntimeService> runtimes;  // runtimes, downloads and install jobs; only with a data folder
    std::unique_ptr<UpdateService> updates;    // the product's next package; only with a runtime service

    // config.json's one reader and writer, and the services over it; all only with a data folder.
    // The store is released after the others: each of them holds a reference to it.
    std::unique_ptr<ConfigStore> config;
    std::unique_ptr<ProjectRegistry> projects;                 // the registered projects
    std::unique_ptr<PhpSettingsService> php_settings;          // each PHP series' and project's PHP settings
    std::unique_ptr<MariadbSettingsService> mariadb_settings;  // each MariaDB series' settings
    std::unique_ptr<SharedSites> shared_sites;                 // the shared sites' settings
    std::unique_ptr<ProjectsFolder> projects_folder;           // where new projects go
    std::unique_ptr<RuntimeDefaults> runtime_defaults;         // the default version of each runtime
    std::unique_ptr<CertificateService> certificates;          // the local authority; only with a data folder
    std::unique_ptr<WebService> web;                           // the nginx front; only with a data folder
    std::unique_ptr<WebSettingsService> web_settings;          // the web ports and HTTPS switches; with `web`
    std::unique_ptr<ApacheSettingsService> apache_settings;    // Apache's version, modules and custom.conf; with `web`

    // What the project changes and requests call on the web front, wired once it exists; until
    // then they are empty and there is nothing to call. Released before `web`, which they reach.
    // This pair, like the database side's below, is declared in its release order, the reverse of
    // what the members' own destruction would do: the record's order is what lets them go right.
    std::unique_ptr<WebHolds> web_holds;  // keeps a moving project's site off the web
    std::unique_ptr<WebSites> web_sites;  // its reloads and status, with `sites`

    std::unique_ptr<core::SecretStore> secrets;  // passwords and keys of the local servers; only with a data folder
    // The MariaDB servers, logins and dumps; only with a data folder. Released before the secrets
    // it reads.
    std::unique_ptr<DatabaseService> databases;
    // phpMyAdmin's settings and one-click sign-on; only with a data folder. Made before the web
    // front, whose reloads write its settings, and gone before the secrets and servers it reads.
    std::unique_ptr<PhpMyAdminService> phpmyadmin;
    // What the project changes call on the database side, wired with `databases` and released
    // before it, which they reach; empty without one.
    // Keeps database work away from a project being renamed or removed until the hold ends.
    std::unique_ptr<DatabaseHolds> database_holds;
    std::unique_ptr<DatabaseChanges> database_changes;  // brings the servers in line, drops a project's database

    // Backups, restores and new projects from backups; only with a data folder. Released before
    // everything its hooks reach; the shutdown has stopped it before.
    std::unique_ptr<BackupService> backups;
    // New projects from templates; only with a runtime service. Released (joining its job
    // threads) before the services its hooks reach.
    std::unique_ptr<TemplateService> templates;

    std::optional<std::filesystem::path> data_folder;  // set at the end of the start-up, only when known

    // The service's own log in the data folder; made first at start-up, only with a data folder.
    std::unique_ptr<ServiceLog> log;

    // The methods the connections answer: the method table (set at start-up), or a test's own;
    // none until then.
    std::span<const MethodRow> methods;

    std::mutex busy_lock;                 // guards busy_projects; never held across a handler's work
    std::set<std::string> busy_projects;  // projects being renamed or removed just now

    std::mutex tick_lock;               // guards the upkeep thread's wait on stopping
    std::condition_variable tick_wake;  // wakes the upkeep thread at shutdown

    std::chrono::steady_clock::time_point started;  // when the record was made, for status
    MemoryFigure memory;                            // the private bytes status reports, a few seconds old at most
    // The last answers to the lists the windows poll, kept while the records they were written
    // from stay the same.
    KeptAnswer<ProjectList> projects_answer;
    KeptAnswer<WebStatus> web_status_answer;

    std::shared_ptr<ConnectionCount> connections;  // shared with the connection threads, see its header

    std::atomic<bool> stopping{false};  // set once the service is to end

    // Held shared by every request that may start work, exclusively by the shutdown before it stops
    // the services: once that has happened no such request is still running, and later ones see
    // `stopping` and are refused.
    std::shared_timed_mutex work_gate;

    std::mutex folder_scan_lock;  // serialises the folder requests' size walks and clean-ups

    // Rewrites integration.json when its content changed. Upkeep thread only (and once at start-up).
    void upkeep();

    // Serves one connection until it ends, swallowing every exception, then closes it. A handler's
    // exception is answered by the dispatcher; any other ends the connection without a reply, and the
    // log names its method and text.
    void serve_client(core::ipc::Connection& connection);
    // The request loop of one connection: one request at a time, each answered before the next.
    void serve_connection(core::ipc::Connection& connection);
    // Marks the service stopping and stops the channel server; only the first call does anything.
    void begin_stop();
    // Lets one owned service go (once released it is empty).
    void release(OwnedService owned);
    // One line in the service's log, or on standard error without a data folder.
    void note(std::string_view text);
};

}  // namespace zephrakon::service

/*
 * Holds the service's parts together: it frees them in a set order, writes the integration file at
 * each upkeep tick, passes on log lines and starts the stop. The parts are pointers that may be
 * empty, so the methods here test them before use. upkeep and begin_stop meet through the
 * `stopping` flag, `tick_lock` and `tick_wake`, by which a stop wakes the waiting upkeep thread.
 */
#include "service/host/service.h"

#include <cstdio>
#include <string>

#include "core/runtimes/installed_runtimes.h"
#include "core/runtimes/integration_file.h"
#include "core/settings/data_folder.h"
#include "platform/process/own_process.h"

namespace zephrakon::service {
using namespace core;

// The steady clock isn't moved by changes to the system time, so time measured from `started`
// holds. The connection count is shared, so a holder of the pointer can outlive this object.
Service::Service()
    : started(std::chrono::steady_clock::now())
    , connections(std::make_shared<ConnectionCount>())
{
}

Service::~Service()
{
    // Frees the parts in the order of the OwnedService values, before the language destroys the
    // members in reverse order of declaration. The values must run from 0 without gaps, with
    // OwnedServices as their count, or a part would be missed here.
    for (std::size_t index = 0; index < OwnedServices; ++index)
        release(static_cast<OwnedService>(index));
}

void Service::release(OwnedService owned)
{
    // The order of the cases has no effect; the enum's order sets the order of release. A new part
    // needs an enum value and a case, and with no default the compiler can warn of a missing one.
    switch (owned) {
    case OwnedService::log:
        log.reset();
        break;
    case OwnedService::templates:
        templates.reset();
        break;
    case OwnedService::backups:
        backups.reset();
        break;
    case OwnedService::database_holds:
        database_holds.reset();
        break;
    case OwnedService::database_changes:
        database_changes.reset();
        break;
    case OwnedService::phpmyadmin:
        phpmyadmin.reset();
        break;
    case OwnedService::databases:
        databases.reset();
        break;
    case OwnedService::secrets:
        secrets.reset();
        break;
    case OwnedService::web_holds:
        web_holds.reset();
        break;
    case OwnedService::web_sites:
        web_sites.reset();
        break;
    case OwnedService::apache_settings:
        apache_settings.reset();
        break;
    case OwnedService::web_settings:
        web_settings.reset();
        break;
    case OwnedService::web:
        web.reset();
        break;
    case OwnedService::certificates:
        certificates.reset();
        break;
    case OwnedService::runtime_defaults:
        runtime_defaults.reset();
        break;
    case OwnedService::projects_folder:
        projects_folder.reset();
        break;
    case OwnedService::shared_sites:
        shared_sites.reset();
        break;
    case OwnedService::mariadb_settings:
        mariadb_settings.reset();
        break;
    case OwnedService::php_settings:
        php_settings.reset();
        break;
    case OwnedService::projects:
        projects.reset();
        break;
    case OwnedService::config:
        config.reset();
        break;
    case OwnedService::updates:
        updates.reset();
        break;
    case OwnedService::runtimes:
        runtimes.reset();
        break;
    case OwnedService::installed_runtimes:
        installed_runtimes.reset();
        break;
    case OwnedService::process_groups:
        process_groups.reset();
        break;
    }
}

void Service::upkeep()
{
    // Without a data folder there is no place for the file, and without the installed runtimes
    // there is no list to put in it.
    if (!data_folder || !installed_runtimes)
        return;
    std::vector<IntegrationRuntime> runtimes;
    for (const InstalledRuntime& runtime : installed_runtimes->list())
        runtimes.push_back({runtime.name, runtime.version});
    // The list is moved from and not used again. The empty object stands where server data could
    // be given as JSON; the servers are added to `facts` below.
    auto facts = integration_facts(*data_folder, nlohmann::json::object(), platform::sibling_program_path("zeph"),
                                   std::move(runtimes));
    // The servers come as records: no list of them is written only to be read back here.
    if (databases)
        for (const ServerStatus& server : databases->current_servers())
            facts.databases.push_back({server.series, server.version, server.port});
    // A failed write is tried again at the next tick.
    (void)write_integration_file(*data_folder, integration_json(facts));
}

void Service::note(std::string_view text)
{
    // Before the log is set, and after release() has reset it, lines go to standard error and
    // aren't lost.
    if (log) {
        log->write(text);
        return;
    }
    // A string_view needn't end in a null character, so the length is passed with the text.
    std::fprintf(stderr, "zephrakond: %.*s\n", static_cast<int>(text.size()), text.data());
}

void Service::begin_stop()
{
    // exchange returns the old value: the first caller gets false and goes on, later or concurrent
    // callers get true and leave, so the server is told to stop once.
    if (stopping.exchange(true))
        return;
    {
        // The upkeep thread reads the flag under this lock; taking it here keeps its wait from
        // missing the change.
        std::lock_guard guard(tick_lock);
    }
    // Called after the lock is let go, so the woken thread doesn't have to wait for this one to
    // release it.
    tick_wake.notify_all();
    if (server)
        server->stop();
}

}  // namespace zephrakon::service

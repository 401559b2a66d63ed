#include "service/host/wiring/start_up.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "core/ipc/channel_name.h"
#include "core/ipc/server.h"
#include "core/secrets/secret_names.h"
#include "core/settings/data_folder.h"
#include "platform/channel/channel_socket.h"
#include "platform/process/child_process.h"
#include "platform/process/orphan_reaper.h"
#include "service/host/connection_loop.h"
#include "service/host/requests/method_table.h"
#include "service/host/service.h"
#include "service/host/upkeep_thread.h"
#include "service/host/wiring/backup_wiring.h"
#include "service/host/wiring/database_wiring.h"
#include "service/host/wiring/registry_wiring.h"
#include "service/host/wiring/runtime_start_up.h"
#include "service/host/wiring/template_wiring.h"
#include "service/host/wiring/web_front_wiring.h"

namespace zephrakon::service {
using namespace core;

namespace {

// How long the shutdown waits for requests under way, and then for the connections to end.
constexpr auto ShutdownWait = std::chrono::seconds(2);

// The services that exist only with a data folder. Without one the service still answers, and
// the requests that need the folder are refused.
void make_folder_services(Service& service, const std::filesystem::path& data_folder,
                          const std::shared_ptr<HttpTransport>& transport)
{
    service.log = std::make_unique<ServiceLog>(service_log_path(data_folder));
    // Before any child is started: what a crashed run left in its children's groups goes first.
    service.process_groups = std::make_unique<ProcessGroupLedger>(DataFolder(data_folder).process_groups());
    service.process_groups->end_leftovers();
    service.installed_runtimes = std::make_unique<KeptRuntimes>(DataFolder(data_folder).runtimes());
    service.runtimes = make_runtimes(data_folder, transport);
    if (service.runtimes) {
        service.updates = make_updates(data_folder, *service.runtimes, transport);
        service.updates->start();
    }
    make_registry(service, data_folder);
    service.certificates = std::make_unique<CertificateService>(data_folder);
    service.secrets = std::make_unique<SecretStore>(secrets_dir(data_folder));
    make_database_front(service, data_folder);
    make_phpmyadmin(service, data_folder);
    make_web_front(service, data_folder);
    make_backups(service, data_folder);
    make_templates(service, data_folder);
    service.data_folder = data_folder;
    // Off the start-up's path: loading a database back may first start its server.
    if (service.backups)
        service.backups->finish_interrupted_jobs();
}

// Stops what may still start or run work, in the fixed order, once no request that could start
// any is under way.
void stop_services(Service& service)
{
    // Requests that got past the stopping check finish first; later ones are refused. A request
    // stuck for longer does not hold the shutdown up.
    if (service.work_gate.try_lock_for(ShutdownWait))
        service.work_gate.unlock();
    if (service.updates)
        service.updates->stop();
    if (service.backups)
        service.backups->stop();
    // Before the runtime service: a job may be waiting for one of its installs.
    if (service.templates)
        service.templates->stop();
    if (service.runtimes)
        service.runtimes->stop();
    if (service.web)
        service.web->stop();
    if (service.databases)
        service.databases->stop_all();
}

}  // namespace

int run(const std::optional<std::filesystem::path>& data_folder)
{
    // nginx's workers would become nobody and read nothing of the data folder, Apache and MariaDB
    // refuse root outright: the service is for the user whose projects it serves.
    if (platform::current_user_id() == 0) {
        std::fputs(RootRefusal, stderr);
        return 1;
    }
    std::string instance = ipc::instance_name();
    auto opened = ipc::open_channel_server(instance);
    if (!opened) {
        std::fprintf(stderr, "zephrakond: %s\n", opened.error().c_str());
        return 1;
    }
    if (!*opened) {
        std::fputs("Zephrakon is already running.\n", stdout);
        return 0;
    }
    std::unique_ptr<ipc::Server> server = std::move(*opened);

    // Orphans of the children's trees come back to us, to be reaped and ended with their groups.
    if (!platform::become_child_subreaper())
        std::fputs("zephrakond: can't take back the orphans of child processes\n", stderr);

    auto service = std::make_shared<Service>();
    service->server = std::move(server);
    service->methods = method_table();
    // One transport for the runtime and update services, released only after both are gone.
    std::shared_ptr<HttpTransport> transport = make_transport();
    if (data_folder)
        make_folder_services(*service, *data_folder, transport);

    service->upkeep();
    UpkeepThread upkeep(service);

    while (auto connection = ipc::accept_channel_client(*service->server))
        hand_over_connection(service, std::move(*connection));

    // A quit request stopped the channel: from here on nothing new is accepted.
    upkeep.stop();
    stop_services(*service);
    // A daemon that a child's tree left outside every group (it made a session of its own, then
    // its parent ended) ends with the service too.
    platform::end_orphans();
    auto connections = service->connections;
    if (!connections->wait_for_none(std::chrono::steady_clock::now() + ShutdownWait)) {
        // A connection thread may still use the services: end without destroying anything.
        std::fflush(nullptr);
        std::_Exit(0);
    }
    service->updates.reset();
    service->runtimes.reset();
    transport.reset();
    service.reset();
    return 0;
}

}  // namespace zephrakon::service

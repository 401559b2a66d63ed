#include "service/service.h"

#include <string>

#include "core/integration_file.h"
#include "core/process_utilities.h"

namespace zephrakon::core {

Service::Service()
    : started(std::chrono::steady_clock::now())
    , connections(std::make_shared<ConnectionCount>())
{
}

void Service::upkeep()
{
    if (!data_folder)
        return;
    // FIXME: the database side's current servers and the installed runtimes once those services exist.
    nlohmann::json servers = nlohmann::json::object();
    auto facts = integration_facts(*data_folder, servers, sibling_program_path("zeph"), {});
    std::string error;
    // A failed write is tried again at the next tick.
    (void)write_integration_file(*data_folder, integration_json(facts), error);
}

void Service::begin_stop()
{
    if (stopping.exchange(true))
        return;
    {
        // The upkeep thread reads the flag under this lock; taking it here keeps its wait from
        // missing the change.
        std::lock_guard guard(tick_lock);
    }
    tick_wake.notify_all();
    if (server)
        server->stop();
}

}  // namespace zephrakon::core

#include "service/host/wiring/project_hooks.h"

#include "service/host/project_changes.h"
#include "service/host/refusals.h"
#include "service/host/service.h"

namespace zephrakon::service {
using namespace core;

std::optional<DatabaseLogin> get_database_login(Service& service, const std::string& name, std::string& error)
{
    if (!service.databases) {
        error = no_data_folder(kKeepsSettings).message;
        return std::nullopt;
    }
    Refusal refusal;
    auto login = service.databases->project_database_login(name, refusal, false);
    if (!login)
        error = refusal.message;
    return login;
}

std::optional<std::string> register_project(Service& service, const std::filesystem::path& folder,
                                            const std::string& name, std::string& error)
{
    if (!service.projects) {
        error = no_data_folder(kKeepsSettings).message;
        return std::nullopt;
    }
    Refusal refusal;
    const auto added = add_project(service, folder, name, refusal);
    if (!added) {
        error = refusal.message;
        return std::nullopt;
    }
    const std::string registered = added->name.empty() ? name : added->name;
    // A project that is registered but off is still the job's result; the user can switch it on.
    Refusal ignored;
    (void)set_project(service, registered, true, std::nullopt, ignored);
    return registered;
}

}  // namespace zephrakon::service

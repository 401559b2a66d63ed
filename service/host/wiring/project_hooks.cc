#include "service/host/wiring/project_hooks.h"

#include "service/host/project_changes.h"
#include "service/host/service.h"

namespace zephrakon::service {
using namespace core;

base::Result<DatabaseLogin> get_database_login(DatabaseService& databases, const std::string& name)
{
    auto login = databases.project_database_login(name, false);
    if (!login)
        return base::failed(login.error());
    return std::move(*login);
}

base::Result<std::string> register_project(Service& service, const std::filesystem::path& folder,
                                           const std::string& name)
{
    const auto added = add_project_to_service(service, folder, name);
    if (!added)
        return base::failed(added.error());
    const std::string registered = added->name.empty() ? name : added->name;
    // A project that is registered but off is still the job's result; the user can switch it on.
    (void)set_project(service, registered, true, std::nullopt);
    return registered;
}

}  // namespace zephrakon::service

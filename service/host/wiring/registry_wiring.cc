/*
 * Fills the service record with the settings store and the services built on it.
 */
#include "service/host/wiring/registry_wiring.h"

#include "service/host/service.h"

namespace zephrakon::service {

void make_registry(Service& service, const std::filesystem::path& data_folder)
{
    // Must come first: each service below is constructed with this one store, so they all work on
    // the same settings rather than on separate copies.
    service.config = std::make_unique<ConfigStore>(data_folder);
    ConfigStore& config = *service.config;
    service.projects = std::make_unique<ProjectRegistry>(config);
    service.php_settings = std::make_unique<PhpSettingsService>(config);
    service.mariadb_settings = std::make_unique<MariadbSettingsService>(config);
    service.shared_sites = std::make_unique<SharedSites>(config);
    service.projects_folder = std::make_unique<ProjectsFolder>(config);
    service.runtime_defaults = std::make_unique<RuntimeDefaults>(config);
}

}  // namespace zephrakon::service

#include "service/host/method_needs.h"

#include <string_view>

#include "service/host/refusals.h"
#include "service/host/service.h"

namespace zephrakon::service {
using namespace core;

namespace {

struct NeedRow {
    Needs need;
    bool (*present)(const Service& service);
    std::string_view keeps;  // what the refusal without it says the data folder would keep
};

// In the order of the bits, which is the order of the checks.
constexpr NeedRow NeedRows[] = {
    {Needs::templates, [](const Service& service) { return service.templates != nullptr; }, KeepsSettings},
    {Needs::backups, [](const Service& service) { return service.backups != nullptr; }, KeepsSettings},
    {Needs::config, [](const Service& service) { return service.config != nullptr; }, KeepsSettings},
    {Needs::projects, [](const Service& service) { return service.projects != nullptr; }, KeepsSettings},
    {Needs::php_settings, [](const Service& service) { return service.php_settings != nullptr; }, KeepsSettings},
    {Needs::mariadb_settings, [](const Service& service) { return service.mariadb_settings != nullptr; },
     KeepsSettings},
    {Needs::shared_sites, [](const Service& service) { return service.shared_sites != nullptr; }, KeepsSettings},
    {Needs::projects_folder, [](const Service& service) { return service.projects_folder != nullptr; }, KeepsSettings},
    {Needs::web, [](const Service& service) { return service.web != nullptr; }, KeepsSettings},
    {Needs::web_settings, [](const Service& service) { return service.web_settings != nullptr; }, KeepsSettings},
    {Needs::apache_settings, [](const Service& service) { return service.apache_settings != nullptr; }, KeepsSettings},
    {Needs::databases, [](const Service& service) { return service.databases != nullptr; }, KeepsSettings},
    {Needs::phpmyadmin, [](const Service& service) { return service.phpmyadmin != nullptr; }, KeepsSettings},
    {Needs::data_folder, [](const Service& service) { return service.data_folder.has_value(); }, KeepsSettings},
    {Needs::certificates, [](const Service& service) { return service.certificates != nullptr; }, KeepsCertificates},
    {Needs::runtimes, [](const Service& service) { return service.runtimes != nullptr; }, KeepsRuntimes},
    {Needs::updates, [](const Service& service) { return service.updates != nullptr; }, KeepsUpdate},
    {Needs::database_changes, [](const Service& service) { return service.database_changes != nullptr; },
     KeepsSettings},
};

bool names(Needs needs, Needs need)
{
    return (static_cast<std::uint32_t>(needs) & static_cast<std::uint32_t>(need)) != 0;
}

}  // namespace

std::optional<base::Refusal> missing_need(const Service& service, Needs needs)
{
    for (const NeedRow& row : NeedRows) {
        if (names(needs, row.need) && !row.present(service))
            return no_data_folder(row.keeps);
    }
    return std::nullopt;
}

}  // namespace zephrakon::service

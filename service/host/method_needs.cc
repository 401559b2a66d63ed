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
constexpr NeedRow kNeedRows[] = {
    {Needs::templates, [](const Service& service) { return service.templates != nullptr; }, kKeepsSettings},
    {Needs::backups, [](const Service& service) { return service.backups != nullptr; }, kKeepsSettings},
    {Needs::config, [](const Service& service) { return service.config != nullptr; }, kKeepsSettings},
    {Needs::projects, [](const Service& service) { return service.projects != nullptr; }, kKeepsSettings},
    {Needs::php_settings, [](const Service& service) { return service.php_settings != nullptr; }, kKeepsSettings},
    {Needs::mariadb_settings, [](const Service& service) { return service.mariadb_settings != nullptr; },
     kKeepsSettings},
    {Needs::shared_sites, [](const Service& service) { return service.shared_sites != nullptr; }, kKeepsSettings},
    {Needs::projects_folder, [](const Service& service) { return service.projects_folder != nullptr; }, kKeepsSettings},
    {Needs::web, [](const Service& service) { return service.web != nullptr; }, kKeepsSettings},
    {Needs::web_settings, [](const Service& service) { return service.web_settings != nullptr; }, kKeepsSettings},
    {Needs::apache_settings, [](const Service& service) { return service.apache_settings != nullptr; }, kKeepsSettings},
    {Needs::databases, [](const Service& service) { return service.databases != nullptr; }, kKeepsSettings},
    {Needs::phpmyadmin, [](const Service& service) { return service.phpmyadmin != nullptr; }, kKeepsSettings},
    {Needs::data_folder, [](const Service& service) { return service.data_folder.has_value(); }, kKeepsSettings},
    {Needs::certificates, [](const Service& service) { return service.certificates != nullptr; }, kKeepsCertificates},
    {Needs::runtimes, [](const Service& service) { return service.runtimes != nullptr; }, kKeepsRuntimes},
    {Needs::updates, [](const Service& service) { return service.updates != nullptr; }, kKeepsUpdate},
    {Needs::database_changes, [](const Service& service) { return service.database_changes != nullptr; },
     kKeepsSettings},
};

bool names(Needs needs, Needs need)
{
    return (static_cast<std::uint32_t>(needs) & static_cast<std::uint32_t>(need)) != 0;
}

}  // namespace

std::optional<base::Refusal> missing_need(const Service& service, Needs needs)
{
    for (const NeedRow& row : kNeedRows) {
        if (names(needs, row.need) && !row.present(service))
            return no_data_folder(row.keeps);
    }
    return std::nullopt;
}

}  // namespace zephrakon::service

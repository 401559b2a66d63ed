#include "service/requests/shared_site_requests.h"

#include "core/protocol/keys.h"
#include "core/protocol/params.h"
#include "service/projects/project_service.h"
#include "service/requests/refusals.h"
#include "service/service.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;

bool with_folders(const nlohmann::json& params)
{
    return protocol::optional_bool_param(params, keys::Folders).value_or(true);
}

// The shared sites' part of a web front answer, or null.
nlohmann::json shared_status(const std::optional<nlohmann::json>& answer)
{
    const bool has_shared = answer && answer->is_object() && answer->contains(keys::Shared) &&
        (*answer)[std::string(keys::Shared)].is_object();
    return has_shared ? (*answer)[std::string(keys::Shared)] : nlohmann::json();
}

}  // namespace

std::optional<ServiceRefusal> shared_get_request(Service& service, const nlohmann::json& params, nlohmann::json& result)
{
    if (!service.projects)
        return no_data_folder(kKeepsSettings);
    ServiceRefusal refusal;
    auto settings = service.projects->shared_json(refusal, with_folders(params));
    if (!settings)
        return refusal;
    if (service.web_status)
        (*settings)[std::string(keys::Status)] = shared_status(service.web_status());
    result = std::move(*settings);
    return std::nullopt;
}

std::optional<ServiceRefusal> shared_set_request(Service& service, const nlohmann::json& params, nlohmann::json& result)
{
    if (!service.projects)
        return no_data_folder(kKeepsSettings);
    ServiceRefusal refusal;
    auto settings = service.projects->shared_set(params, refusal, with_folders(params));
    if (!settings)
        return refusal;
    if (service.database_reconcile)
        service.database_reconcile();
    if (service.web_reload)
        (*settings)[std::string(keys::Status)] = shared_status(service.web_reload());
    result = std::move(*settings);
    return std::nullopt;
}

}  // namespace zephrakon::service

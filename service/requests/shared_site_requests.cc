#include "service/requests/shared_site_requests.h"

#include "core/protocol/keys.h"
#include "core/protocol/params.h"
#include "service/project_changes.h"
#include "service/requests/refusals.h"
#include "service/service.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;

FolderListing folder_listing(const nlohmann::json& params)
{
    return protocol::optional_bool_param(params, keys::Folders).value_or(true) ? FolderListing::with_folders
                                                                               : FolderListing::without_folders;
}

}  // namespace

std::optional<ServiceRefusal> shared_get_request(Service& service, const nlohmann::json& params, nlohmann::json& result)
{
    if (!service.shared_sites)
        return no_data_folder(kKeepsSettings);
    ServiceRefusal refusal;
    auto settings = shared_sites(service, folder_listing(params), refusal);
    if (!settings)
        return refusal;
    result = std::move(*settings);
    return std::nullopt;
}

std::optional<ServiceRefusal> shared_set_request(Service& service, const nlohmann::json& params, nlohmann::json& result)
{
    if (!service.shared_sites)
        return no_data_folder(kKeepsSettings);
    ServiceRefusal refusal;
    auto settings = set_shared_sites(service, params, folder_listing(params), refusal);
    if (!settings)
        return refusal;
    result = std::move(*settings);
    return std::nullopt;
}

}  // namespace zephrakon::service

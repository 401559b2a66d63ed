#include "service/requests/php_requests.h"

#include "core/encodings/text_paths.h"
#include "core/protocol/keys.h"
#include "core/protocol/params.h"
#include "service/project_changes.h"
#include "service/projects/project_service.h"
#include "service/requests/refusals.h"
#include "service/service.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;

std::string series_of(const nlohmann::json& params)
{
    return protocol::string_param(params, keys::Series);
}

// {"path": <file>}, or the refusal that came instead of the file.
std::optional<ServiceRefusal> path_result(const std::optional<std::filesystem::path>& file,
                                          const ServiceRefusal& refusal, nlohmann::json& result)
{
    if (!file)
        return refusal;
    result[std::string(keys::Path)] = path_to_utf8(*file);
    return std::nullopt;
}

}  // namespace

std::optional<ServiceRefusal> php_get_request(Service& service, const nlohmann::json& params, nlohmann::json& result)
{
    if (!service.projects)
        return no_data_folder(kKeepsSettings);
    ServiceRefusal refusal;
    auto view = service.projects->php_settings_get(series_of(params), refusal);
    if (!view)
        return refusal;
    result = std::move(*view);
    return std::nullopt;
}

std::optional<ServiceRefusal> php_set_request(Service& service, const nlohmann::json& params, nlohmann::json& result)
{
    if (!service.projects)
        return no_data_folder(kKeepsSettings);
    ServiceRefusal refusal;
    auto view = set_php_series(service, series_of(params), protocol::member_or_null(params, keys::Extensions),
                               protocol::member_or_null(params, keys::Ini), refusal);
    if (!view)
        return refusal;
    result = std::move(*view);
    return std::nullopt;
}

std::optional<ServiceRefusal> php_custom_ini_request(Service& service, const nlohmann::json& params,
                                                     nlohmann::json& result)
{
    if (!service.projects)
        return no_data_folder(kKeepsSettings);
    ServiceRefusal refusal;
    const auto file = service.projects->php_custom_ini_for_edit(series_of(params), refusal);
    return path_result(file, refusal, result);
}

std::optional<ServiceRefusal> php_final_ini_request(Service& service, const nlohmann::json& params,
                                                    nlohmann::json& result)
{
    if (!service.projects)
        return no_data_folder(kKeepsSettings);
    ServiceRefusal refusal;
    const auto file = service.projects->final_php_ini(series_of(params), refusal);
    return path_result(file, refusal, result);
}

}  // namespace zephrakon::service

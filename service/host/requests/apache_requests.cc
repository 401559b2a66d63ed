/*
 * Answers the four Apache requests by calling the settings service and writing its outcome as
 * JSON. A refusal is returned to the caller and `result` is then left as it was; success returns
 * none with `result` filled. The service pointer is used unchecked, which relies on the dispatcher
 * having checked the method's needs.
 */
#include "service/host/requests/apache_requests.h"

#include "core/encodings/text_paths.h"
#include "core/protocol/keys.h"
#include "service/host/refusals.h"
#include "service/host/requests/apache_answers.h"
#include "service/host/service.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;

// {"path": <file>} for a file the service gave, else its refusal.
std::optional<base::Refusal> file_answer(base::Result<std::filesystem::path> file, nlohmann::json& result)
{
    // The refusal is moved out before the path is touched, as there is no path to read in that
    // case.
    if (!file)
        return std::move(file).refusal();
    result = {{keys::Path, path_to_utf8(*file)}};
    return std::nullopt;
}

}  // namespace

std::optional<base::Refusal> apache_get_request(Service& service, const nlohmann::json&, nlohmann::json& result)
{
    ZEPH_TRY(const ApacheSettingsView answer, service.apache_settings->get());
    result = apache_settings_json(answer);
    return std::nullopt;
}

std::optional<base::Refusal> apache_set_request(Service& service, const nlohmann::json& params, nlohmann::json& result)
{
    // Params that aren't an object, such as null, are read as {}. Reading comes first, so changes
    // that can't be read never reach the service.
    ZEPH_TRY(const ApacheSettingsChanges changes,
             read_apache_changes(params.is_object() ? params : nlohmann::json::object()));
    ZEPH_TRY(const ApacheSettingsView answer, service.apache_settings->set(changes));
    result = apache_settings_json(answer);
    return std::nullopt;
}

std::optional<base::Refusal> apache_custom_conf_request(Service& service, const nlohmann::json&, nlohmann::json& result)
{
    return file_answer(service.apache_settings->custom_conf(), result);
}

std::optional<base::Refusal> apache_final_conf_request(Service& service, const nlohmann::json&, nlohmann::json& result)
{
    return file_answer(service.apache_settings->final_conf(), result);
}

}  // namespace zephrakon::service

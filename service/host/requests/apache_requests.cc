#include "service/host/requests/apache_requests.h"

#include "core/encodings/text_paths.h"
#include "core/protocol/keys.h"
#include "service/host/refusals.h"
#include "service/host/service.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;

// {"path": <file>} for a file the service gave, else its refusal.
std::optional<Refusal> file_answer(const std::optional<std::filesystem::path>& file, Refusal refusal,
                                   nlohmann::json& result)
{
    if (!file)
        return refusal;
    result = {{keys::Path, path_to_utf8(*file)}};
    return std::nullopt;
}

}  // namespace

std::optional<Refusal> apache_get_request(Service& service, const nlohmann::json&, nlohmann::json& result)
{
    Refusal refusal;
    std::optional<nlohmann::json> answer = service.apache_settings->get(refusal);
    if (!answer)
        return refusal;
    result = std::move(*answer);
    return std::nullopt;
}

std::optional<Refusal> apache_set_request(Service& service, const nlohmann::json& params, nlohmann::json& result)
{
    Refusal refusal;
    std::optional<nlohmann::json> answer =
        service.apache_settings->set(params.is_object() ? params : nlohmann::json::object(), refusal);
    if (!answer)
        return refusal;
    result = std::move(*answer);
    return std::nullopt;
}

std::optional<Refusal> apache_custom_conf_request(Service& service, const nlohmann::json&, nlohmann::json& result)
{
    Refusal refusal;
    const std::optional<std::filesystem::path> file = service.apache_settings->custom_conf(refusal);
    return file_answer(file, std::move(refusal), result);
}

std::optional<Refusal> apache_final_conf_request(Service& service, const nlohmann::json&, nlohmann::json& result)
{
    Refusal refusal;
    const std::optional<std::filesystem::path> file = service.apache_settings->final_conf(refusal);
    return file_answer(file, std::move(refusal), result);
}

}  // namespace zephrakon::service

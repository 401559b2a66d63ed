/*
 * Answers the requests for the web front's status, its reload and its settings. The status and
 * reload handlers go to service.web, the settings handlers to service.web_settings, and builders
 * shared between them shape the answers. The status handler alone gives finished text in place of
 * a JSON value.
 */
#include "service/host/requests/web_requests.h"

#include "service/host/refusals.h"
#include "service/host/requests/web_answers.h"
#include "service/host/requests/web_settings_answers.h"
#include "service/host/service.h"

namespace zephrakon::service {
using namespace core;

std::optional<base::Refusal> web_status_request(Service& service, const nlohmann::json&, std::string& result_text)
{
    // The builder is handed over as a function, so the kept text can be answered without building
    // the JSON again.
    result_text = service.web_status_answer.text(service.web->status(),
                                                 [](const WebStatus& status) { return web_status_json(status); });
    return std::nullopt;
}

std::optional<base::Refusal> web_reload_request(Service& service, const nlohmann::json&, nlohmann::json& result)
{
    result = web_status_json(service.web->reload());
    return std::nullopt;
}

std::optional<base::Refusal> web_settings_get_request(Service& service, const nlohmann::json&, nlohmann::json& result)
{
    ZEPH_TRY(const WebSettingsView answer, service.web_settings->read_web_settings());
    result = web_settings_json(answer);
    return std::nullopt;
}

std::optional<base::Refusal> web_settings_set_request(Service& service, const nlohmann::json& params,
                                                      nlohmann::json& result)
{
    ZEPH_TRY(const WebSettingsChanges changes, read_web_changes(params));
    // Reached once the params have been read without a refusal, so a bad request doesn't get as
    // far as set().
    ZEPH_TRY(const WebSettingsView answer, service.web_settings->set(changes));
    result = web_settings_json(answer);
    return std::nullopt;
}

}  // namespace zephrakon::service

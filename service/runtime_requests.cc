/*
 * Answers the runtime and job requests in the core namespace. Each handler checks that
 * `service.runtimes` exists, reads its params, makes one main call and turns the outcome into a
 * result or an error reply. An install only starts a job, whose id the job handlers then take; the
 * defaults are kept by the registry in `service.projects`.
 */
#include "service/runtime_requests.h"

#include "core/protocol/host_codes.h"
#include "core/protocol/params.h"
#include "core/protocol/reply.h"
#include "core/protocol/runtime_keys.h"
#include "service/no_data_folder.h"
#include "service/service.h"

namespace zephrakon::core {
namespace {

using nlohmann::json;
using namespace protocol;

// Keeps the refusal's own code and message, so the client sees the reason exactly as the failed
// call gave it.
std::string refused(const Request& request, const ServiceRefusal& refusal)
{
    return error_reply(request.id, refusal.code, refusal.message);
}

}  // namespace

std::string runtimes_list_request(Service& service, const Request& request)
{
    if (!service.runtimes)
        return no_data_folder_reply(request, kKeepsRuntimes);
    // Each flag counts as false when the optional param yields no value, so a request without
    // params asks for the plain list.
    const bool refresh = optional_bool_param(request.params, kRuntimesRefreshKey).value_or(false);
    const bool installed_only = optional_bool_param(request.params, kRuntimesInstalledOnlyKey).value_or(false);
    const bool cached = optional_bool_param(request.params, kRuntimesCachedKey).value_or(false);
    json list = service.runtimes->list(refresh, installed_only, cached);
    // FIXME: "used_by" on each install and "phpmyadmin" join the list once the registry reports
    // the users of each runtime and the web front its status.
    if (!installed_only && service.projects) {
        // The refusal is dropped on purpose: without defaults the list is still worth sending,
        // just without that key.
        ServiceRefusal ignored;
        if (auto defaults = service.projects->runtime_defaults(ignored))
            list[kRuntimesDefaultsKey] = std::move(*defaults);
    }
    return result_reply(request.id, list);
}

std::string runtimes_install_request(Service& service, const Request& request)
{
    if (!service.runtimes)
        return no_data_folder_reply(request, kKeepsRuntimes);
    ServiceRefusal refusal;
    // An empty result means no job was started, and `refusal` then says why; otherwise the reply
    // carries the id to follow the job with.
    auto job = service.runtimes->start_job(string_param(request.params, kRuntimeNameKey),
                                           string_param(request.params, kRuntimeVersionKey), refusal);
    if (!job)
        return refused(request, refusal);
    return result_reply(request.id, json{{kRuntimeJobKey, *job}});
}

std::string runtimes_remove_request(Service& service, const Request& request)
{
    if (!service.runtimes)
        return no_data_folder_reply(request, kKeepsRuntimes);
    // FIXME: refuse with `in_use` while sites use the install folder <name>/<version> (the folder
    // that goes, as the registry keys its runtime users) once the registry reports them, and hold
    // a MariaDB version away from the database servers meanwhile.
    ServiceRefusal refusal;
    // Name and version go to the removal as given, and its refusal is the only thing that stops
    // the request here.
    if (!service.runtimes->remove(string_param(request.params, kRuntimeNameKey),
                                  string_param(request.params, kRuntimeVersionKey), refusal))
        return refused(request, refusal);
    return result_reply(request.id, json::object());
}

std::string runtimes_default_request(Service& service, const Request& request)
{
    if (!service.runtimes)
        return no_data_folder_reply(request, kKeepsRuntimes);
    // Checked apart from the runtimes object, because the defaults are stored through the registry
    // and the call below dereferences it.
    if (!service.projects)
        return error_reply(request.id, kNoDataFolderCode, "Zephrakon can't find its data folder");
    // A string such as "8.5" is passed on as it is; a missing or null `series` leaves this empty,
    // and any other type is refused before the registry is called.
    std::optional<std::string> series;
    auto given = request.params.find(kRuntimeSeriesKey);
    if (given != request.params.end() && given->is_string())
        series = given->get<std::string>();
    else if (given != request.params.end() && !given->is_null())
        return error_reply(request.id, kBadParamsCode, R"("series" is a version such as "8.5", or null)");
    ServiceRefusal refusal;
    auto defaults = service.projects->set_runtime_default(string_param(request.params, kRuntimeNameKey), series, refusal);
    if (!defaults)
        return refused(request, refusal);
    return result_reply(request.id, json{{kRuntimesDefaultsKey, *defaults}});
}

std::string jobs_get_request(Service& service, const Request& request)
{
    if (!service.runtimes)
        return no_data_folder_reply(request, kKeepsRuntimes);
    // Without a readable id nothing is looked up, so a malformed request is told apart from an id
    // that no job has.
    auto id = job_id_param(request.params);
    if (!id)
        return error_reply(request.id, kBadParamsCode, "a job id is needed");
    auto job = service.runtimes->job_json(*id);
    if (!job)
        return error_reply(request.id, kUnknownJobCode, "there's no job " + std::to_string(*id));
    return result_reply(request.id, *job);
}

std::string jobs_cancel_request(Service& service, const Request& request)
{
    if (!service.runtimes)
        return no_data_folder_reply(request, kKeepsRuntimes);
    auto id = job_id_param(request.params);
    if (!id)
        return error_reply(request.id, kBadParamsCode, "a job id is needed");
    // Whatever cancel reports goes into the reply, so there is no separate error for an unknown
    // job.
    return result_reply(request.id, json{{kRuntimeJobCancelledKey, service.runtimes->cancel(*id)}});
}

}  // namespace zephrakon::core

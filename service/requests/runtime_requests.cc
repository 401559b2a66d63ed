/*
 * Answers the runtime and job requests by calling the runtimes object and, for defaults and usage,
 * the registry in `service.projects`. Each handler first checks that `service.runtimes` exists,
 * then reads its params, makes the call and wraps the outcome as a result or an error reply.
 * Installing only starts a job and hands back its id, which the job handlers take to report on it
 * or cancel it. The list and the removal share one computation of who uses each install folder,
 * but the list tolerates its failure while the removal refuses on it.
 */
#include "service/requests/runtime_requests.h"

#include "core/data_folder.h"
#include "core/encodings/text_paths.h"
#include "core/protocol/host_codes.h"
#include "core/protocol/params.h"
#include "core/protocol/reply.h"
#include "core/protocol/runtime_keys.h"
#include "core/runtimes/installed_runtimes.h"
#include "core/site_names.h"
#include "service/requests/no_data_folder.h"
#include "service/service.h"

namespace zephrakon::service {
using namespace core;

namespace {

using nlohmann::json;
using namespace protocol;

// Carries the refusal's code and message over unchanged, so it is meant for use after a call that
// reported failure and filled the refusal in.
std::string refused(const Request& request, const ServiceRefusal& refusal)
{
    return error_reply(request.id, refusal.code, refusal.message);
}

// The users as the in_use message names them.
std::string user_list(const json& users)
{
    std::string text;
    for (const json& user : users) {
        // Entries that aren't strings are skipped, because get_ref below throws on a value of
        // another type.
        if (!user.is_string())
            continue;
        // The separator goes in only once there is text before it, so skipped entries leave no
        // stray comma.
        if (!text.empty())
            text += ", ";
        const std::string& name = user.get_ref<const std::string&>();
        text += site_user_name(name);
    }
    return text;
}

// The runtime users of every install as the registry computes them, keyed "<name>/<folder>".
std::optional<json> installed_runtime_users(Service& service, ServiceRefusal& refusal)
{
    // Dereferences `service.data_folder` and calls `service.runtime_users` unchecked: callers make
    // sure both are set first.
    return service.runtime_users(list_installed_runtimes(runtimes_dir(*service.data_folder)), refusal);
}

// The users of one install folder; none when nobody uses it.
json users_of(const json& users, const std::string& name, const std::string& folder)
{
    // For the name "php" and the folder "8.5.1" the key looked up is "php/8.5.1". A value that
    // isn't an array counts as no users, so callers can always iterate over the result or test it
    // with empty().
    const auto used = users.find(name + "/" + folder);
    return used != users.end() && used->is_array() ? *used : json::array();
}

}  // namespace

std::string runtimes_list_request(Service& service, const Request& request)
{
    if (!service.runtimes)
        return no_data_folder_reply(request, kKeepsRuntimes);
    const bool refresh = optional_bool_param(request.params, kRuntimesRefreshKey).value_or(false);
    const bool installed_only = optional_bool_param(request.params, kRuntimesInstalledOnlyKey).value_or(false);
    const bool cached = optional_bool_param(request.params, kRuntimesCachedKey).value_or(false);
    json list = service.runtimes->list(refresh, installed_only, cached);
    // The short answer ends here: usage, defaults and phpMyAdmin's status are added only to the
    // full list, and the usage needs the data folder to find the installs.
    if (installed_only || !service.projects || !service.data_folder)
        return result_reply(request.id, list);

    // Users that can't be computed (an unreadable config.json) show as nobody: the list still answers.
    json users = json::object();
    if (service.runtime_users) {
        ServiceRefusal ignored;
        if (auto found = installed_runtime_users(service, ignored))
            users = std::move(*found);
    }
    // Each install gets the key even when nobody uses it, with an empty array as its value.
    for (json& entry : list[kRuntimesInstalledKey])
        entry[kRuntimeUsedByKey] =
            users_of(users, entry.value(kRuntimeNameKey, std::string()), entry.value(kRuntimeFolderKey, std::string()));
    // A refusal only leaves the defaults out of the answer; the list itself has already been built
    // and is still sent.
    ServiceRefusal ignored;
    if (auto defaults = service.projects->runtime_defaults(ignored))
        list[kRuntimesDefaultsKey] = std::move(*defaults);
    if (service.web_status) {
        // Starts as null so that the key is present whenever the web front can be asked, even if
        // it gives no status or one without this entry.
        json phpmyadmin = nullptr;
        if (const auto status = service.web_status(); status && status->is_object()) {
            if (const auto found = status->find(kRuntimesPhpMyAdminKey); found != status->end())
                phpmyadmin = *found;
        }
        list[kRuntimesPhpMyAdminKey] = std::move(phpmyadmin);
    }
    return result_reply(request.id, list);
}

std::string runtimes_install_request(Service& service, const Request& request)
{
    if (!service.runtimes)
        return no_data_folder_reply(request, kKeepsRuntimes);
    ServiceRefusal refusal;
    // Returns as soon as the job is started or refused; jobs_get_request reports on it by the id
    // in this reply.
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
    const std::string name = string_param(request.params, kRuntimeNameKey);
    const std::string version = string_param(request.params, kRuntimeVersionKey);
    // The usage check has to come before the removal. If the users can't be computed the request
    // is refused, because an install that may be in use must not go on a guess.
    if (service.runtime_users && service.data_folder) {
        ServiceRefusal refusal;
        const auto users = installed_runtime_users(service, refusal);
        if (!users)
            return refused(request, refusal);
        // The users are those of the folder that would go; what isn't installed has none and is
        // refused by the removal itself.
        if (const auto folder = service.runtimes->install_to_remove(name, version)) {
            // The folder name comes from the install that remove would take, not from the version
            // in the request, since the users are keyed by folder.
            const json used = users_of(*users, name, path_to_utf8(folder->filename()));
            if (!used.empty())
                return error_reply(request.id, kRuntimeInUseCode,
                                   name + " " + version + " is used by " + user_list(used) +
                                       "; give them another version first");
        }
    }
    // FIXME: hold a MariaDB version away from the database servers while it is removed, once the
    // database side exists.
    ServiceRefusal refusal;
    // Reached when nobody uses the install, when it wasn't found above, or when usage can't be
    // asked for; in each case the removal makes the final decision.
    if (!service.runtimes->remove(name, version, refusal))
        return refused(request, refusal);
    return result_reply(request.id, json::object());
}

std::string runtimes_default_request(Service& service, const Request& request)
{
    if (!service.runtimes)
        return no_data_folder_reply(request, kKeepsRuntimes);
    if (!service.projects)
        return error_reply(request.id, kNoDataFolderCode, "Zephrakon can't find its data folder");
    // Stays empty both when `series` is missing and when it is null, so the registry sees the two
    // alike. "8.5" is passed on as text, while a number such as 8.5 is refused as bad params.
    std::optional<std::string> series;
    auto given = request.params.find(kRuntimeSeriesKey);
    if (given != request.params.end() && given->is_string())
        series = given->get<std::string>();
    else if (given != request.params.end() && !given->is_null())
        return error_reply(request.id, kBadParamsCode, R"("series" is a version such as "8.5", or null)");
    ServiceRefusal refusal;
    auto defaults =
        service.projects->set_runtime_default(string_param(request.params, kRuntimeNameKey), series, refusal);
    if (!defaults)
        return refused(request, refusal);
    return result_reply(request.id, json{{kRuntimesDefaultsKey, *defaults}});
}

std::string jobs_get_request(Service& service, const Request& request)
{
    if (!service.runtimes)
        return no_data_folder_reply(request, kKeepsRuntimes);
    auto id = job_id_param(request.params);
    if (!id)
        return error_reply(request.id, kBadParamsCode, "a job id is needed");
    // The id was well formed but may match no job, which gets its own code, apart from the bad
    // params above.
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
    // The outcome of cancel is the answer itself, so an id that cancels nothing isn't turned into
    // an error here.
    return result_reply(request.id, json{{kRuntimeJobCancelledKey, service.runtimes->cancel(*id)}});
}

}  // namespace zephrakon::service

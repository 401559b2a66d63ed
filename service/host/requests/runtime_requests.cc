/*
 * Handles the runtime and job requests on top of the runtime service, adding what that service
 * doesn't know by itself: who uses an install, which defaults are set and how phpMyAdmin's site
 * stands. Installing only starts a job and answers its id, which the job requests then take to
 * report on it or cancel it. Removal goes through two guards first, a check for users and a hold
 * on the database server. Listing puts up with missing extras, while removal refuses when it can't
 * work out the users.
 */
#include "service/host/requests/runtime_requests.h"

#include "base/encodings/json_members.h"
#include "core/encodings/text_paths.h"
#include "core/names/site_names.h"
#include "core/protocol/host_codes.h"
#include "core/protocol/keys.h"
#include "core/protocol/params.h"
#include "core/protocol/runtime_codes.h"
#include "core/runtimes/installed_runtimes.h"
#include "core/settings/data_folder.h"
#include "service/host/refusals.h"
#include "service/host/requests/runtime_answers.h"
#include "service/host/requests/web_answers.h"
#include "service/host/service.h"

namespace zephrakon::service {
using namespace core;

namespace {

using nlohmann::json;
using namespace protocol;

// The users as the in_use message names them.
std::string user_list(const std::vector<std::string>& users)
{
    // The separator goes in front of every name but the first, so two users read "a, b" and a
    // single one has no comma.
    std::string text;
    for (const std::string& name : users) {
        if (!text.empty())
            text += ", ";
        text += site_user_name(name);
    }
    return text;
}

// The runtime users of every install as the registry computes them, keyed "<name>/<folder>".
base::Result<InstalledRuntimeUsers> installed_runtime_users(Service& service)
{
    // Reads the runtimes folder anew, so the users match what is on disk now. Both
    // runtime_defaults and data_folder are dereferenced unchecked; the caller must have tested
    // them.
    return service.runtime_defaults->users(list_installed_runtimes(DataFolder(*service.data_folder).runtimes()));
}

// {"php": "8.4", ...}: an object even when no default is set.
json defaults_json(const DefaultVersions& defaults)
{
    json answer = json::object();
    for (const auto& [runtime, version] : defaults)
        answer[runtime] = version;
    return answer;
}

}  // namespace

json runtime_job_json(const RuntimeJobView& job)
{
    // The kind is the same constant for each job, as the jobs handled here are installs.
    return json{
        {keys::Id, job.id},
        {keys::Kind, InstallJobKind},
        {keys::Name, job.name},
        {keys::Requested, job.requested},
        {keys::Version, job.version},
        {keys::State, job.state},
        {keys::Received, job.received},
        {keys::Total, job.total},
        {keys::Message, job.message},
    };
}

std::optional<base::Refusal> runtimes_list_request(Service& service, const json& params, json& result)
{
    // Each of the three flags counts as false when it isn't given.
    const bool refresh = optional_bool_param(params, keys::Refresh).value_or(false);
    const bool installed_only = optional_bool_param(params, keys::InstalledOnly).value_or(false);
    const bool cached = optional_bool_param(params, keys::Cached).value_or(false);
    const RuntimeListing listing = service.runtimes->list(refresh, installed_only, cached);
    // Without the defaults or the data folder users can't be computed, so the plain listing is
    // answered with no used_by, defaults or phpMyAdmin member. A request for the installs alone
    // takes this short way too.
    if (installed_only || !service.runtime_defaults || !service.data_folder) {
        result = runtime_list_json(listing, nullptr);
        return std::nullopt;
    }

    // The users of the installs just listed (the folder isn't listed again). Users that can't be
    // computed (an unreadable config.json) show as nobody: the list still answers.
    auto computed = service.runtime_defaults->users(listing.installed);
    const InstalledRuntimeUsers users = computed ? std::move(*computed) : InstalledRuntimeUsers();
    json list = runtime_list_json(listing, &users);
    // Defaults that can't be read leave the member out, whereas readable but empty ones give {}.
    if (const auto defaults = service.runtime_defaults->defaults())
        list[keys::Defaults] = defaults_json(*defaults);
    if (service.web_sites)
        list[keys::PhpMyAdmin] = web_site_json(service.web_sites->status().phpmyadmin);
    result = std::move(list);
    return std::nullopt;
}

std::optional<base::Refusal> runtimes_install_request(Service& service, const json& params, json& result)
{
    // The answer comes while the install may still be running; its progress and outcome are read
    // through jobs.get with this id.
    ZEPH_TRY(auto job,
             service.runtimes->start_job(string_param(params, keys::Name), string_param(params, keys::Version)));
    result[keys::Job] = job;
    return std::nullopt;
}

std::optional<base::Refusal> runtimes_remove_request(Service& service, const json& params, json&)
{
    const std::string name = string_param(params, keys::Name);
    const std::string version = string_param(params, keys::Version);
    // The user check needs both parts; when either is absent the removal goes ahead without it.
    if (service.runtime_defaults && service.data_folder) {
        // A failure to compute the users ends the request here. Treating it as "nobody", as the
        // list does, could delete a version that a project still needs.
        ZEPH_TRY(const auto users, installed_runtime_users(service));
        // The users are those of the folder that would go; what isn't installed has none and is
        // refused by the removal itself.
        if (const auto folder = service.runtimes->install_to_remove(name, version)) {
            // The version in the request is first resolved to its install folder, because the
            // users are keyed by folder name and not by the version text.
            const std::vector<std::string> used = users_of(users, name, path_to_utf8(folder->filename()));
            if (!used.empty())
                return base::refused(codes::InUse,
                                     name + " " + version + " is used by " + user_list(used) +
                                         "; give them another version first");
        }
    }
    // The series' server stops and stays away from that version's files while they go.
    std::optional<VersionHold> version_hold;
    // The hold is kept in a variable declared outside this branch, so it lasts until the function
    // returns and covers the removal below, also when that is refused. Declared inside the branch,
    // it would end before the files go.
    if (name == "mariadb" && service.databases)
        version_hold.emplace(service.databases->hold_version(version));
    ZEPH_TRY_VOID(service.runtimes->remove(name, version));
    return std::nullopt;
}

std::optional<base::Refusal> runtimes_default_request(Service& service, const json& params, json& result)
{
    if (!service.runtime_defaults)
        return base::refused(codes::NoDataFolder, "Zephrakon can't find its data folder");
    // Stays empty for a null or missing series, which clears the default. A value of another type,
    // such as the number 8.5, is refused and not taken for a clear.
    std::optional<std::string> series;
    const json* given = base::member(params, keys::Series);
    if (const std::string* text = base::text_member(params, keys::Series))
        series = *text;
    else if (given != nullptr && !given->is_null())
        return base::refused(codes::BadParams, R"("series" is a version such as "8.5", or null)");
    // The call hands back the defaults after the change, so the answer needs no second read.
    ZEPH_TRY(auto defaults, service.runtime_defaults->set(string_param(params, keys::Name), series));
    result[keys::Defaults] = defaults_json(defaults);
    return std::nullopt;
}

std::optional<base::Refusal> jobs_get_request(Service& service, const json& params, json& result)
{
    auto id = job_id_param(params);
    if (!id)
        return base::refused(codes::BadParams, "a job id is needed");
    const auto job = service.runtimes->job(*id);
    // A well-formed id that names no job gets its own code, apart from the bad_params for an id
    // that can't be read.
    if (!job)
        return base::refused(codes::UnknownJob, "there's no job " + std::to_string(*id));
    result = runtime_job_json(*job);
    return std::nullopt;
}

std::optional<base::Refusal> jobs_cancel_request(Service& service, const json& params, json& result)
{
    auto id = job_id_param(params);
    if (!id)
        return base::refused(codes::BadParams, "a job id is needed");
    // Whether anything was cancelled is part of the answer and not a refusal, so asking to cancel
    // a job that has already finished still succeeds.
    result[keys::Cancelled] = service.runtimes->cancel(*id);
    return std::nullopt;
}

}  // namespace zephrakon::service

/*
 * Answers the requests for the template catalogue and for the jobs that make new projects.
 * projects_create_request gathers the params into a CreateRequest and answers the id of the job it
 * starts; a client then passes that id to create_get_request to follow the job, or to
 * create_cancel_request to stop it. The handlers read params and shape answers, while the work is
 * done by service.runtimes and service.templates. Both are dereferenced with no test here, so they
 * must be set before a handler runs.
 */
#include "service/host/requests/template_requests.h"

#include <string>

#include "core/encodings/text_paths.h"
#include "core/projects/template_use.h"
#include "core/protocol/keys.h"
#include "core/protocol/params.h"
#include "core/protocol/runtime_codes.h"
#include "core/protocol/template_codes.h"
#include "service/host/refusals.h"
#include "service/host/service.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;
namespace codes = protocol::codes;
using nlohmann::json;

// The versions member as the request holds it; a refusal for a value that is neither text nor null.
std::optional<base::Refusal> read_versions(const json& params, CreateRequest& request)
{
    const json& versions = protocol::member_or_null(params, keys::Versions);
    // A missing member, or one that isn't an object, leaves the versions empty and is no refusal.
    if (!versions.is_object())
        return std::nullopt;
    // A null stays in the map as a kind without a value, so "left out" remains distinct from a
    // kind the request didn't mention. A refusal midway leaves the earlier kinds in `request`,
    // which the caller then drops.
    for (const auto& [kind, value] : versions.items()) {
        if (value.is_string())
            request.versions[kind] = value.get<std::string>();
        else if (value.is_null())
            request.versions[kind] = std::nullopt;
        else
            return base::refused(codes::BadParams, "a version is a string, or null to leave it out");
    }
    return std::nullopt;
}

}  // namespace

json template_job_json(const TemplateJobView& job)
{
    json answer = {{keys::Id, job.id},
                   {keys::State, job.state},
                   {keys::Step, job.step},
                   {keys::Log, job.log},
                   {keys::Folder, job.folder}};
    // An empty project or error is left out, so a client tests for the member and not for empty
    // text.
    if (!job.project.empty())
        answer[keys::Project] = job.project;
    if (!job.error.empty())
        answer[keys::Error] = job.error;
    return answer;
}

std::optional<base::Refusal> templates_list_request(Service& service, const json&, json& result)
{
    const auto templates = service.runtimes->templates(true);
    if (!templates)
        return base::refused(codes::NoList, templates.error());
    json list = json::array();
    for (const ProjectTemplate& project_template : *templates)
        list.push_back(json(template_json(project_template)));
    // The doubled braces make an object: the JSON library reads a list of pairs that start with
    // text as members, so {{"job", 7}} is {"job": 7} and not an array.
    result = {{keys::Templates, std::move(list)}};
    return std::nullopt;
}

std::optional<base::Refusal> projects_create_request(Service& service, const json& params, json& result)
{
    CreateRequest request;
    request.template_id = protocol::string_param(params, keys::Template);
    request.name = protocol::string_param(params, keys::Name);
    const std::string parent = protocol::string_param(params, keys::Parent);
    // Tested before utf8_to_path, which needs text it can convert. Just the encoding is looked at
    // here, so a parent that is valid text but no usable folder goes on to create().
    if (!is_valid_utf8(parent))
        return base::refused(codes::BadParams,
                             "the folder to make it in must be an existing full path on this computer");
    request.parent = utf8_to_path(parent);
    if (auto refusal = read_versions(params, request))
        return refusal;
    ZEPH_TRY(auto job, service.templates->create(request));
    result = {{keys::Job, job}};
    return std::nullopt;
}

std::optional<base::Refusal> create_get_request(Service& service, const json& params, json& result)
{
    const auto id = protocol::job_id_param(params);
    if (!id)
        return base::refused(codes::BadParams, "a job id is needed");
    const auto job = service.templates->job(*id);
    // The id had the right form but names no job, hence a code other than the one for a missing
    // id.
    if (!job)
        return base::refused(codes::UnknownJob, "there's no job " + std::to_string(*id));
    result = template_job_json(*job);
    return std::nullopt;
}

std::optional<base::Refusal> create_cancel_request(Service& service, const json& params, json& result)
{
    const auto id = protocol::job_id_param(params);
    if (!id)
        return base::refused(codes::BadParams, "a job id is needed");
    // An id without a job isn't refused here as it is in create_get_request; what cancel() returns
    // is the answer.
    result = {{keys::Cancelled, service.templates->cancel(*id)}};
    return std::nullopt;
}

}  // namespace zephrakon::service

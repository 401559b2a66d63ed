#include "service/requests/folder_requests.h"

#include <chrono>
#include <mutex>

#include "core/encodings/text_paths.h"
#include "core/protocol/host_codes.h"
#include "core/protocol/keys.h"
#include "service/jobs/folder_size.h"
#include "service/projects/projects_folder.h"
#include "service/requests/refusals.h"
#include "service/service.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;

nlohmann::json folder_or_null(const std::optional<std::filesystem::path>& folder)
{
    return folder ? nlohmann::json(path_to_utf8(*folder)) : nlohmann::json(nullptr);
}

// How long a folders request may walk the data folder, counted from when it may start.
constexpr auto kScanBudget = std::chrono::seconds(4);

}  // namespace

nlohmann::json projects_folder_json(const ProjectsFolderChoice& choice)
{
    nlohmann::json description = nlohmann::json::object();
    description[keys::ProjectsDir] = folder_or_null(choice.in_use);
    description[keys::DefaultProjectsDir] = folder_or_null(choice.default_folder);
    description[keys::Custom] = choice.custom;
    return description;
}

std::optional<ServiceRefusal> folders_get_request(Service& service, const nlohmann::json&, nlohmann::json& result)
{
    if (!service.projects_folder || !service.data_folder)
        return no_data_folder(kKeepsSettings);
    ServiceRefusal refusal;
    const auto choice = service.projects_folder->choice(refusal);
    if (!choice)
        return refusal;
    nlohmann::json description = projects_folder_json(*choice);
    description[keys::DataDir] = path_to_utf8(*service.data_folder);
    {
        // One walk at a time; the registry and the runtime service are asked outside this lock.
        const std::lock_guard scan(service.folder_scan_lock);
        const FolderSize size = folder_size(*service.data_folder, std::chrono::steady_clock::now() + kScanBudget);
        description[keys::DataBytes] = size.bytes;
        description[keys::DataComplete] = size.complete;
    }
    // FIXME: logs_bytes and leftovers_bytes come with the clean-up of logs and leftovers, which
    // also counts a running new-project job here.
    description[keys::Installing] = service.runtimes && service.runtimes->busy();
    result = std::move(description);
    return std::nullopt;
}

std::optional<ServiceRefusal> folders_set_request(Service& service, const nlohmann::json& params,
                                                  nlohmann::json& result)
{
    if (!service.projects_folder || !service.data_folder)
        return no_data_folder(kKeepsSettings);
    const auto member = params.find(keys::ProjectsDir);
    if (member == params.end() || !(member->is_string() || member->is_null()))
        return refused(protocol::codes::BadParams, "\"projects_dir\" is a folder, or null for the default");
    std::optional<std::filesystem::path> folder;
    if (member->is_string())
        folder = utf8_to_path(member->get<std::string>());
    ServiceRefusal refusal;
    const auto choice = service.projects_folder->choose(folder, refusal);
    if (!choice)
        return refusal;
    result = projects_folder_json(*choice);
    return std::nullopt;
}

}  // namespace zephrakon::service

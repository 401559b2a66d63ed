#include "service/requests/folder_requests.h"

#include <chrono>
#include <mutex>

#include "core/encodings/text_paths.h"
#include "core/protocol/registry_codes.h"
#include "core/protocol/registry_keys.h"
#include "core/protocol/reply.h"
#include "service/jobs/folder_size.h"
#include "service/projects/project_service.h"
#include "service/requests/no_data_folder.h"
#include "service/service.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::registry_keys;

// How long a folders request may walk the data folder, counted from when it may start.
constexpr auto kScanBudget = std::chrono::seconds(4);

}  // namespace

std::string folders_get_request(Service& service, const protocol::Request& request)
{
    if (!service.projects || !service.data_folder)
        return no_data_folder_reply(request, kKeepsSettings);
    ServiceRefusal refusal;
    auto description = service.projects->projects_dir_json(refusal);
    if (!description)
        return protocol::error_reply(request.id, refusal.code, refusal.message);
    (*description)[keys::kDataDir] = path_to_utf8(*service.data_folder);
    {
        // One walk at a time; the registry and the runtime service are asked outside this lock.
        const std::lock_guard scan(service.folder_scan_lock);
        const FolderSize size = folder_size(*service.data_folder, std::chrono::steady_clock::now() + kScanBudget);
        (*description)[keys::kDataBytes] = size.bytes;
        (*description)[keys::kDataComplete] = size.complete;
    }
    // FIXME: logs_bytes and leftovers_bytes come with the clean-up of logs and leftovers, which
    // also counts a running new-project job here.
    (*description)[keys::kInstalling] = service.runtimes && service.runtimes->busy();
    return protocol::result_reply(request.id, *description);
}

std::string folders_set_request(Service& service, const protocol::Request& request)
{
    if (!service.projects || !service.data_folder)
        return no_data_folder_reply(request, kKeepsSettings);
    const auto member = request.params.find(keys::kProjectsDir);
    if (member == request.params.end() || !(member->is_string() || member->is_null()))
        return protocol::error_reply(request.id, protocol::kBadParamsCode,
                                     "\"projects_dir\" is a folder, or null for the default");
    std::optional<std::filesystem::path> folder;
    if (member->is_string())
        folder = utf8_to_path(member->get<std::string>());
    ServiceRefusal refusal;
    const auto description = service.projects->folders_set(folder, refusal);
    if (!description)
        return protocol::error_reply(request.id, refusal.code, refusal.message);
    return protocol::result_reply(request.id, *description);
}

}  // namespace zephrakon::service

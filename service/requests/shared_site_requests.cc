/*
 * Answers both the read and the save of the shared sites' settings with the same shape of reply.
 * After a save the database side is brought in line first and the web front is reloaded second; a
 * read only asks the web front for its status.
 */
#include "service/requests/shared_site_requests.h"

#include "core/protocol/params.h"
#include "core/protocol/reply.h"
#include "core/protocol/shared_keys.h"
#include "service/projects/project_service.h"
#include "service/requests/no_data_folder.h"
#include "service/service.h"

namespace zephrakon::service {
using namespace core;

std::string shared_request(Service& service, const protocol::Request& request)
{
    namespace keys = protocol::shared_keys;
    if (!service.projects)
        return no_data_folder_reply(request, kKeepsSettings);
    const auto folders = protocol::optional_bool_param(request.params, keys::kFolders);
    const bool with_folders = folders.value_or(true);

    // Any method other than "shared.set" is handled as a read.
    const bool set = request.method == "shared.set";
    ServiceRefusal refusal;
    auto result = set ? service.projects->shared_set(request.params, refusal, with_folders)
                      : service.projects->shared_json(refusal, with_folders);
    // Leaves before the after-effects, so a refused save touches neither the databases nor the web
    // front.
    if (!result)
        return protocol::error_reply(request.id, refusal.code, refusal.message);
    if (set && service.database_reconcile)
        service.database_reconcile();
    const auto& web = set ? service.web_reload : service.web_status;
    if (web) {
        // The status becomes null when the answer holds no object for the shared sites. The
        // contains check must come before the lookup, since operator[] on a const json requires
        // the key to exist.
        const auto answer = web();
        const bool has_shared = answer && answer->is_object() && answer->contains(keys::kShared) &&
            (*answer)[std::string(keys::kShared)].is_object();
        (*result)[std::string(keys::kStatus)] = has_shared ? (*answer)[std::string(keys::kShared)] : nlohmann::json();
    }
    return protocol::result_reply(request.id, *result);
}

}  // namespace zephrakon::service

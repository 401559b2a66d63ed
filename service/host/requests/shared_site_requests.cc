/*
 * Answers the requests that read and change the shared sites' settings. Both handlers get a state
 * from the service layer and pass it to state_json, which builds the settings object with
 * shared_sites_json and adds the web front's status. For a change, read_shared_changes first turns
 * the params into a record. A refusal at any step returns before `result` is assigned, so `result`
 * is left as it was.
 */
#include "service/host/requests/shared_site_requests.h"

#include "core/encodings/text_paths.h"
#include "core/protocol/keys.h"
#include "core/protocol/params.h"
#include "service/host/project_changes.h"
#include "service/host/refusals.h"
#include "service/host/requests/json_or_null.h"
#include "service/host/requests/shared_change_params.h"
#include "service/host/requests/web_answers.h"
#include "service/host/service.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;

FolderListing folder_listing(const nlohmann::json& params)
{
    // Without the flag the folders are listed; a caller has to send false to leave them out.
    return protocol::optional_bool_param(params, keys::Folders).value_or(true) ? FolderListing::with_folders
                                                                               : FolderListing::without_folders;
}

nlohmann::json folder_json(const WwwFolder& folder)
{
    nlohmann::json entry = {
        {keys::Name, folder.name}, {keys::Kind, project_kind_name(folder.kind)}, {keys::Host, folder.host}};
    if (folder.clash)
        entry[keys::Clash] = *folder.clash;
    return entry;
}

// The answer with the web front's status when there is one.
nlohmann::json state_json(const SharedSitesState& state)
{
    nlohmann::json answer = shared_sites_json(state.view);
    if (state.status)
        answer[keys::Status] = web_site_json(*state.status);
    return answer;
}

}  // namespace

nlohmann::json shared_sites_json(const SharedSitesView& view)
{
    nlohmann::json answer = nlohmann::json::object();
    answer[keys::On] = view.settings.on;
    answer[keys::Web] = web_server_name(view.settings.web);
    // dir is present even without a folder, as null, while the optional members below are left out
    // when they have no value.
    answer[keys::Dir] = json_or_null(view.www);
    if (view.default_www)
        answer[keys::DefaultDir] = path_to_utf8(*view.default_www);
    if (view.settings.php)
        answer[keys::Php] = *view.settings.php;
    if (view.settings.database)
        answer[keys::Database] = database_choice_text(*view.settings.database);
    // An empty list still answers "folders": [], so a client can tell a www folder with nothing in
    // it from a request that asked for no listing.
    if (view.folders) {
        nlohmann::json folders = nlohmann::json::array();
        for (const WwwFolder& folder : *view.folders)
            folders.push_back(folder_json(folder));
        answer[keys::Folders] = std::move(folders);
    }
    return answer;
}

std::optional<base::Refusal> shared_get_request(Service& service, const nlohmann::json& params, nlohmann::json& result)
{
    ZEPH_TRY(auto state, shared_sites(service, folder_listing(params)));
    result = state_json(state);
    return std::nullopt;
}

std::optional<base::Refusal> shared_set_request(Service& service, const nlohmann::json& params, nlohmann::json& result)
{
    ZEPH_TRY(auto changes, read_shared_changes(params));
    // The same params serve twice: read_shared_changes passes over "folders", and folder_listing
    // reads it here. The changes are read in full before this call, so a bad member is refused
    // with nothing set.
    ZEPH_TRY(auto state, set_shared_sites(service, changes, folder_listing(params)));
    result = state_json(state);
    return std::nullopt;
}

}  // namespace zephrakon::service

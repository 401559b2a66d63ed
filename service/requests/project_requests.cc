#include "service/requests/project_requests.h"

#include <optional>
#include <system_error>

#include "core/encodings/text_paths.h"
#include "core/protocol/params.h"
#include "core/protocol/php_keys.h"
#include "core/protocol/registry_codes.h"
#include "core/protocol/registry_keys.h"
#include "core/protocol/reply.h"
#include "core/site_names.h"
#include "service/busy_guard.h"
#include "service/project_log_moves.h"
#include "service/projects/project_logs.h"
#include "service/projects/project_service.h"
#include "service/requests/no_data_folder.h"
#include "service/service.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::registry_keys;

constexpr unsigned kDefaultLogLines = 50;

// The members of a site that the web front reports, copied onto a project's entry.
constexpr std::string_view kSiteFields[] = {"address", "run", "error", "state", "missing", "problem"};

std::string refusal_reply(const protocol::Request& request, const ServiceRefusal& refusal)
{
    return protocol::error_reply(request.id, refusal.code, refusal.message);
}

std::string bad_params(const protocol::Request& request, std::string_view message)
{
    return protocol::error_reply(request.id, protocol::kBadParamsCode, message);
}

void add_site_fields(nlohmann::json& entry, const nlohmann::json& sites)
{
    if (!entry.is_object() || !sites.is_object() || !entry.contains(keys::kName) || !entry[keys::kName].is_string())
        return;
    const auto site = sites.find(entry[keys::kName].get<std::string>());
    if (site == sites.end() || !site->is_object())
        return;
    for (const auto field : kSiteFields) {
        if (const auto value = site->find(field); value != site->end())
            entry[std::string(field)] = *value;
    }
}

// The `sites` object of a web front answer, or null.
nlohmann::json sites_of(const std::optional<nlohmann::json>& answer)
{
    if (!answer || !answer->is_object() || !answer->contains("sites"))
        return nullptr;
    return (*answer)["sites"];
}

// The web front serves the changed registry, and the entry gets its site's fields.
void reload_web(Service& service, nlohmann::json& entry)
{
    if (service.web_reload)
        add_site_fields(entry, sites_of(service.web_reload()));
}

void reconcile_databases(Service& service)
{
    if (service.database_reconcile)
        service.database_reconcile();
}

}  // namespace

std::string projects_list_request(Service& service, const protocol::Request& request)
{
    if (!service.projects)
        return no_data_folder_reply(request, kKeepsSettings);
    ServiceRefusal refusal;
    auto list = service.projects->projects_list_json(refusal);
    if (!list)
        return refusal_reply(request, refusal);
    if (service.web_status) {
        const nlohmann::json sites = sites_of(service.web_status());
        for (auto& entry : (*list)[keys::kProjects])
            add_site_fields(entry, sites);
    }
    return protocol::result_reply(request.id, *list);
}

std::string projects_add_request(Service& service, const protocol::Request& request)
{
    if (!service.projects)
        return no_data_folder_reply(request, kKeepsSettings);
    const std::string name = protocol::string_param(request.params, keys::kName);
    const std::filesystem::path folder = utf8_to_path(protocol::string_param(request.params, keys::kPath));
    if (!folder.is_absolute())
        return bad_params(request, "the project folder must be a full path");
    ServiceRefusal refusal;
    auto entry = service.projects->add(folder, name, refusal);
    if (!entry)
        return refusal_reply(request, refusal);
    reload_web(service, *entry);
    reconcile_databases(service);
    return protocol::result_reply(request.id, *entry);
}

std::string projects_remove_request(Service& service, const protocol::Request& request)
{
    if (!service.projects)
        return no_data_folder_reply(request, kKeepsSettings);
    const std::string name = protocol::string_param(request.params, keys::kName);
    bool drop_database = false;
    if (request.params.contains("drop_database")) {
        const auto& value = request.params["drop_database"];
        if (!value.is_boolean())
            return bad_params(request, "drop_database is true or false");
        drop_database = value.get<bool>();
    }
    ServiceRefusal refusal;
    std::optional<BusyGuard> busy;
    if (drop_database) {
        if (!service.projects->project_folder(name, refusal))
            return refusal_reply(request, refusal);
        if (!service.database_drop)
            return no_data_folder_reply(request, kKeepsSettings);
        busy.emplace(service, name);
        if (!busy->held())
            return busy_reply(request, name);
    }
    const auto folder = service.projects->project_folder(name, refusal);
    // The registry goes first: once the project is no longer registered, dropping its database
    // can fail without losing anything, and a saved removal is never answered as a refusal.
    const auto removed = service.projects->remove(name, refusal);
    if (!removed)
        return refusal_reply(request, refusal);
    nlohmann::json result = nlohmann::json::object();
    if (folder)
        result[keys::kPath] = path_to_utf8(*folder);
    if (drop_database)
        result["database_dropped"] = service.database_drop(*removed);
    std::error_code ignored;
    std::filesystem::remove(site_log_path(service.projects->data_folder() / "web", name), ignored);
    busy.reset();
    nlohmann::json no_entry = nlohmann::json::object();
    reload_web(service, no_entry);
    reconcile_databases(service);
    return protocol::result_reply(request.id, result);
}

std::string projects_set_request(Service& service, const protocol::Request& request)
{
    if (!service.projects)
        return no_data_folder_reply(request, kKeepsSettings);
    const std::string name = protocol::string_param(request.params, keys::kName);
    const auto on = protocol::optional_bool_param(request.params, keys::kOn);
    const auto keep_running = protocol::optional_bool_param(request.params, keys::kKeepRunning);
    ServiceRefusal refusal;
    auto entry = service.projects->set(name, on, keep_running, refusal);
    if (!entry)
        return refusal_reply(request, refusal);
    reload_web(service, *entry);
    reconcile_databases(service);
    return protocol::result_reply(request.id, *entry);
}

std::string projects_use_request(Service& service, const protocol::Request& request)
{
    if (!service.projects)
        return no_data_folder_reply(request, kKeepsSettings);
    const std::string name = protocol::string_param(request.params, keys::kName);
    const std::string key = protocol::string_param(request.params, "key");
    std::optional<std::string> value;
    const auto found = request.params.find("value");
    if (key == keys::kPhp && found != request.params.end() && *found == false)
        value = "none";
    else if (found != request.params.end() && found->is_string())
        value = found->get<std::string>();
    else if (found != request.params.end() && !found->is_null())
        return bad_params(request, "value is a string (false also turns PHP off), or null to remove the key");
    ServiceRefusal refusal;
    auto entry = service.projects->project_use(name, key, value, refusal);
    if (!entry)
        return refusal_reply(request, refusal);
    reload_web(service, *entry);
    reconcile_databases(service);
    return protocol::result_reply(request.id, *entry);
}

std::string projects_php_request(Service& service, const protocol::Request& request)
{
    if (!service.projects)
        return no_data_folder_reply(request, kKeepsSettings);
    ServiceRefusal refusal;
    auto entry =
        service.projects->project_php_set(protocol::string_param(request.params, keys::kName),
                                          protocol::member_or_null(request.params, protocol::php_keys::kExtensions),
                                          protocol::member_or_null(request.params, protocol::php_keys::kIni), refusal);
    if (!entry)
        return refusal_reply(request, refusal);
    reload_web(service, *entry);
    reconcile_databases(service);
    return protocol::result_reply(request.id, *entry);
}

std::string projects_log_request(Service& service, const protocol::Request& request)
{
    if (!service.projects)
        return no_data_folder_reply(request, kKeepsSettings);
    const std::string name = protocol::string_param(request.params, keys::kName);
    if (name != SharedSiteName) {
        ServiceRefusal refusal;
        if (!service.projects->project_folder(name, refusal))
            return refusal_reply(request, refusal);
    }
    unsigned count = kDefaultLogLines;
    if (const auto lines = request.params.find("lines"); lines != request.params.end() && lines->is_number_unsigned())
        count = static_cast<unsigned>(std::min<std::uint64_t>(lines->get<std::uint64_t>(), kMaxLogEntries));
    nlohmann::json entries = nlohmann::json::array();
    for (const auto& line : read_log_lines(site_log_path(service.projects->data_folder() / "web", name), count))
        entries.push_back(
            {{"t", line.t}, {"status", line.status}, {"ms", line.ms}, {"method", line.method}, {"uri", line.uri}});
    return protocol::result_reply(request.id, nlohmann::json{{"entries", entries}});
}

std::string projects_rename_request(Service& service, const protocol::Request& request)
{
    if (!service.projects)
        return no_data_folder_reply(request, kKeepsSettings);
    const std::string name = protocol::string_param(request.params, keys::kName);
    const std::string new_name = protocol::string_param(request.params, "new_name");
    bool rename_folder = false;
    if (request.params.contains("rename_folder")) {
        const auto& value = request.params["rename_folder"];
        if (!value.is_boolean())
            return bad_params(request, "rename_folder is true or false");
        rename_folder = value.get<bool>();
    }
    // The mark comes before the dry run: the dry run waits for the registry, which a rename holds
    // while it retries a move, and a second rename of the project should answer busy at once
    // rather than wait for the first and then find the project gone.
    const BusyGuard busy(service, name);
    if (!busy.held())
        return busy_reply(request, name);
    ServiceRefusal refusal;
    if (!service.projects->check_rename(name, new_name, refusal))
        return refusal_reply(request, refusal);
    std::optional<NameHold> off_the_web;
    if (rename_folder && service.web_hold_name)
        off_the_web.emplace(service.web_hold_name(name));
    auto result = service.projects->rename(name, new_name, rename_folder, refusal);
    off_the_web.reset();
    if (!result) {
        if (rename_folder && service.web_reload)
            (void)service.web_reload();
        return refusal_reply(request, refusal);
    }
    const std::filesystem::path& data_folder = service.projects->data_folder();
    move_project_logs(data_folder, name, new_name);
    reload_web(service, *result);
    // The web front may have written to the old logs until its reload.
    move_project_logs(data_folder, name, new_name);
    if (service.certificates) {
        std::string ignored;
        (void)service.certificates->remove_site_certificate(name, ignored);
    }
    reconcile_databases(service);
    return protocol::result_reply(request.id, *result);
}

}  // namespace zephrakon::service

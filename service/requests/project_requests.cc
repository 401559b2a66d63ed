#include "service/requests/project_requests.h"

#include <optional>
#include <system_error>

#include "core/encodings/text_paths.h"
#include "core/protocol/params.h"
#include "core/protocol/php_keys.h"
#include "core/protocol/registry_codes.h"
#include "core/protocol/registry_keys.h"
#include "core/site_names.h"
#include "service/busy_guard.h"
#include "service/project_log_moves.h"
#include "service/projects/project_logs.h"
#include "service/projects/project_service.h"
#include "service/requests/refusals.h"
#include "service/service.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::registry_keys;

constexpr unsigned kDefaultLogLines = 50;

// The members of a site that the web front reports, copied onto a project's entry.
constexpr std::string_view kSiteFields[] = { "address", "run", "error", "state", "missing", "problem" };

ServiceRefusal bad_params(std::string message)
{
    return refused(protocol::kBadParamsCode, std::move(message));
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

std::optional<ServiceRefusal> projects_list_request(Service& service, const nlohmann::json&, nlohmann::json& result)
{
    if (!service.projects)
        return no_data_folder(kKeepsSettings);
    ServiceRefusal refusal;
    auto list = service.projects->projects_list_json(refusal);
    if (!list)
        return refusal;
    if (service.web_status) {
        const nlohmann::json sites = sites_of(service.web_status());
        for (auto& entry : (*list)[keys::kProjects])
            add_site_fields(entry, sites);
    }
    result = std::move(*list);
    return std::nullopt;
}

std::optional<ServiceRefusal> projects_add_request(Service& service, const nlohmann::json& params,
                                                   nlohmann::json& result)
{
    if (!service.projects)
        return no_data_folder(kKeepsSettings);
    const std::string name = protocol::string_param(params, keys::kName);
    const std::filesystem::path folder = utf8_to_path(protocol::string_param(params, keys::kPath));
    if (!folder.is_absolute())
        return bad_params("the project folder must be a full path");
    ServiceRefusal refusal;
    auto entry = service.projects->add(folder, name, refusal);
    if (!entry)
        return refusal;
    reload_web(service, *entry);
    reconcile_databases(service);
    result = std::move(*entry);
    return std::nullopt;
}

std::optional<ServiceRefusal> projects_remove_request(Service& service, const nlohmann::json& params,
                                                      nlohmann::json& result)
{
    if (!service.projects)
        return no_data_folder(kKeepsSettings);
    const std::string name = protocol::string_param(params, keys::kName);
    bool drop_database = false;
    if (params.contains("drop_database")) {
        const auto& value = params["drop_database"];
        if (!value.is_boolean())
            return bad_params("drop_database is true or false");
        drop_database = value.get<bool>();
    }
    ServiceRefusal refusal;
    std::optional<BusyGuard> busy;
    if (drop_database) {
        if (!service.projects->project_folder(name, refusal))
            return refusal;
        if (!service.database_drop)
            return no_data_folder(kKeepsSettings);
        busy.emplace(service, name);
        if (!busy->held())
            return busy_refusal(name);
    }
    const auto folder = service.projects->project_folder(name, refusal);
    // The registry goes first: once the project is no longer registered, dropping its database
    // can fail without losing anything, and a saved removal is never answered as a refusal.
    const auto removed = service.projects->remove(name, refusal);
    if (!removed)
        return refusal;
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
    return std::nullopt;
}

std::optional<ServiceRefusal> projects_set_request(Service& service, const nlohmann::json& params,
                                                   nlohmann::json& result)
{
    if (!service.projects)
        return no_data_folder(kKeepsSettings);
    const std::string name = protocol::string_param(params, keys::kName);
    const auto on = protocol::optional_bool_param(params, keys::kOn);
    const auto keep_running = protocol::optional_bool_param(params, keys::kKeepRunning);
    ServiceRefusal refusal;
    auto entry = service.projects->set(name, on, keep_running, refusal);
    if (!entry)
        return refusal;
    reload_web(service, *entry);
    reconcile_databases(service);
    result = std::move(*entry);
    return std::nullopt;
}

std::optional<ServiceRefusal> projects_use_request(Service& service, const nlohmann::json& params,
                                                   nlohmann::json& result)
{
    if (!service.projects)
        return no_data_folder(kKeepsSettings);
    const std::string name = protocol::string_param(params, keys::kName);
    const std::string key = protocol::string_param(params, "key");
    std::optional<std::string> value;
    const auto found = params.find("value");
    if (key == keys::kPhp && found != params.end() && *found == false)
        value = "none";
    else if (found != params.end() && found->is_string())
        value = found->get<std::string>();
    else if (found != params.end() && !found->is_null())
        return bad_params("value is a string (false also turns PHP off), or null to remove the key");
    ServiceRefusal refusal;
    auto entry = service.projects->project_use(name, key, value, refusal);
    if (!entry)
        return refusal;
    reload_web(service, *entry);
    reconcile_databases(service);
    result = std::move(*entry);
    return std::nullopt;
}

std::optional<ServiceRefusal> projects_php_request(Service& service, const nlohmann::json& params,
                                                   nlohmann::json& result)
{
    if (!service.projects)
        return no_data_folder(kKeepsSettings);
    ServiceRefusal refusal;
    auto entry = service.projects->project_php_set(protocol::string_param(params, keys::kName),
                                                   protocol::member_or_null(params, protocol::php_keys::kExtensions),
                                                   protocol::member_or_null(params, protocol::php_keys::kIni),
                                                   refusal);
    if (!entry)
        return refusal;
    reload_web(service, *entry);
    reconcile_databases(service);
    result = std::move(*entry);
    return std::nullopt;
}

std::optional<ServiceRefusal> projects_log_request(Service& service, const nlohmann::json& params,
                                                   nlohmann::json& result)
{
    if (!service.projects)
        return no_data_folder(kKeepsSettings);
    const std::string name = protocol::string_param(params, keys::kName);
    if (name != SharedSiteName) {
        ServiceRefusal refusal;
        if (!service.projects->project_folder(name, refusal))
            return refusal;
    }
    unsigned count = kDefaultLogLines;
    if (const auto lines = params.find("lines"); lines != params.end() && lines->is_number_unsigned())
        count = static_cast<unsigned>(std::min<std::uint64_t>(lines->get<std::uint64_t>(), kMaxLogEntries));
    nlohmann::json entries = nlohmann::json::array();
    for (const auto& line : read_log_lines(site_log_path(service.projects->data_folder() / "web", name), count))
        entries.push_back({ { "t", line.t }, { "status", line.status }, { "ms", line.ms }, { "method", line.method },
                            { "uri", line.uri } });
    result["entries"] = std::move(entries);
    return std::nullopt;
}

std::optional<ServiceRefusal> projects_rename_request(Service& service, const nlohmann::json& params,
                                                      nlohmann::json& result)
{
    if (!service.projects)
        return no_data_folder(kKeepsSettings);
    const std::string name = protocol::string_param(params, keys::kName);
    const std::string new_name = protocol::string_param(params, "new_name");
    bool rename_folder = false;
    if (params.contains("rename_folder")) {
        const auto& value = params["rename_folder"];
        if (!value.is_boolean())
            return bad_params("rename_folder is true or false");
        rename_folder = value.get<bool>();
    }
    // The mark comes before the dry run: the dry run waits for the registry, which a rename holds
    // while it retries a move, and a second rename of the project should answer busy at once
    // rather than wait for the first and then find the project gone.
    const BusyGuard busy(service, name);
    if (!busy.held())
        return busy_refusal(name);
    ServiceRefusal refusal;
    if (!service.projects->check_rename(name, new_name, refusal))
        return refusal;
    std::optional<NameHold> off_the_web;
    if (rename_folder && service.web_hold_name)
        off_the_web.emplace(service.web_hold_name(name));
    auto renamed = service.projects->rename(name, new_name, rename_folder, refusal);
    off_the_web.reset();
    if (!renamed) {
        if (rename_folder && service.web_reload)
            (void)service.web_reload();
        return refusal;
    }
    const std::filesystem::path& data_folder = service.projects->data_folder();
    move_project_logs(data_folder, name, new_name);
    reload_web(service, *renamed);
    // The web front may have written to the old logs until its reload.
    move_project_logs(data_folder, name, new_name);
    if (service.certificates) {
        std::string ignored;
        (void)service.certificates->remove_site_certificate(name, ignored);
    }
    reconcile_databases(service);
    result = std::move(*renamed);
    return std::nullopt;
}

}  // namespace zephrakon::service

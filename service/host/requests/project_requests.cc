/*
 * Handles the project requests by reading the JSON params, calling the function that does the work
 * and turning its record into the answer. Params that can't be understood are refused before that
 * call, so a malformed request changes nothing. Most handlers end in one shared helper, which
 * either passes the refusal on or formats the record as the result. The list writes finished text
 * in place of a JSON value, and the log request builds its entries straight from the lines it
 * reads.
 */
#include "service/host/requests/project_requests.h"

#include <optional>

#include "base/encodings/json_members.h"
#include "core/encodings/text_paths.h"
#include "core/names/site_names.h"
#include "core/protocol/keys.h"
#include "core/protocol/params.h"
#include "core/protocol/registry_codes.h"
#include "core/settings/data_folder.h"
#include "service/host/project_changes.h"
#include "service/host/refusals.h"
#include "service/host/requests/php_change_params.h"
#include "service/host/requests/project_answers.h"
#include "service/host/service.h"
#include "service/projects/project_logs.h"
#include "service/projects/project_registry.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;

// Used when the request gives no readable line count.
constexpr unsigned DefaultLogLines = 50;

// Gives the refusals made in this file one code, so that only the message differs.
base::Refusal bad_params(std::string message)
{
    return base::refused(protocol::codes::BadParams, std::move(message));
}

// A change's record written as the handler's result, or its refusal.
template <typename Record, typename Format>
std::optional<base::Refusal> answer(const base::Result<Record>& answered, Format format, nlohmann::json& result)
{
    if (!answered)
        return answered.refusal();
    result = format(*answered);
    return std::nullopt;
}

// Both members are optional: database_dropped appears only when the removal has something to say
// about the database, so its absence differs from false.
nlohmann::json removal_json(const ProjectRemoval& removal)
{
    nlohmann::json answer = nlohmann::json::object();
    if (removal.path)
        answer[keys::Path] = path_to_utf8(*removal.path);
    if (removal.database_dropped)
        answer[keys::DatabaseDropped] = *removal.database_dropped;
    return answer;
}

// An optional true/false member; false when it is missing, nullopt when it is something else.
std::optional<bool> flag_param(const nlohmann::json& params, std::string_view key)
{
    // Testing for the member first is what separates the two failures: a missing flag means false,
    // while a text such as "yes" gives nullopt, which the callers refuse. Guessing false there
    // would hide a mistyped request.
    if (base::member(params, key) == nullptr)
        return false;
    return base::bool_member(params, key);
}

}  // namespace

std::optional<base::Refusal> projects_list_request(Service& service, const nlohmann::json&, std::string& result_text)
{
    ZEPH_TRY(auto list, list_projects(service));
    // The list is handed over together with its formatter, so the JSON needn't be built when the
    // kept text still fits.
    result_text = service.projects_answer.text(std::move(list), project_list_json);
    return std::nullopt;
}

std::optional<base::Refusal> projects_add_request(Service& service, const nlohmann::json& params,
                                                  nlohmann::json& result)
{
    const std::string name = protocol::string_param(params, keys::Name);
    const std::string path = protocol::string_param(params, keys::Path);
    // The bytes are checked before the conversion to a path, so utf8_to_path only gets valid
    // UTF-8. The message is the same as for a relative path.
    if (!is_valid_utf8(path))
        return bad_params("the project folder must be a full path");
    const std::filesystem::path folder = utf8_to_path(path);
    // A relative folder would be resolved against the service's own working directory, which the
    // sender of the request doesn't know.
    if (!folder.is_absolute())
        return bad_params("the project folder must be a full path");
    auto entry = add_project_to_service(service, folder, name);
    return answer(entry, project_status_json, result);
}

std::optional<base::Refusal> projects_remove_request(Service& service, const nlohmann::json& params,
                                                     nlohmann::json& result)
{
    const std::string name = protocol::string_param(params, keys::Name);
    // A missing flag reads as false and so keeps the database; it is dropped only on an explicit
    // true.
    const std::optional<bool> drop_database = flag_param(params, keys::DropDatabase);
    if (!drop_database)
        return bad_params("drop_database is true or false");
    auto removed =
        remove_project_from_service(service, name, *drop_database ? DatabaseChoice::drop : DatabaseChoice::keep);
    return answer(removed, removal_json, result);
}

std::optional<base::Refusal> projects_set_request(Service& service, const nlohmann::json& params,
                                                  nlohmann::json& result)
{
    const std::string name = protocol::string_param(params, keys::Name);
    // The two switches stay optional and no default is filled in here, unlike the flags read with
    // flag_param, so set_project receives them as they were read.
    const auto on = protocol::optional_bool_param(params, keys::On);
    const auto keep_running = protocol::optional_bool_param(params, keys::KeepRunning);
    auto entry = set_project(service, name, on, keep_running);
    return answer(entry, project_status_json, result);
}

std::optional<base::Refusal> projects_use_request(Service& service, const nlohmann::json& params,
                                                  nlohmann::json& result)
{
    const std::string name = protocol::string_param(params, keys::Name);
    const std::string key = protocol::string_param(params, keys::Key);
    // Stays empty for a missing or null value, which asks for the key to be removed.
    std::optional<std::string> value;
    const nlohmann::json* found = base::member(params, keys::Value);
    // This case has to be tested apart from the texts, since false isn't one and would end in the
    // refusal below. With key "php" false becomes "none"; with key "node" the same false is
    // refused.
    if (key == keys::Php && found != nullptr && *found == false)
        value = "none";
    else if (const std::string* text = base::text_member(params, keys::Value))
        value = *text;
    else if (found != nullptr && !found->is_null())
        return bad_params("value is a string (false also turns PHP off), or null to remove the key");
    auto entry = use_in_project(service, name, key, value);
    return answer(entry, project_status_json, result);
}

std::optional<base::Refusal> projects_php_request(Service& service, const nlohmann::json& params,
                                                  nlohmann::json& result)
{
    // All changes are read before the project is touched, so a refusal here leaves its settings as
    // they were.
    ZEPH_TRY(const auto changes, read_project_php_changes(params));
    auto entry = set_project_php(service, protocol::string_param(params, keys::Name), changes);
    return answer(entry, project_status_json, result);
}

std::optional<base::Refusal> projects_log_request(Service& service, const nlohmann::json& params,
                                                  nlohmann::json& result)
{
    const std::string name = protocol::string_param(params, keys::Name);
    // The shared site's name skips the project lookup. Any other name must pass project_folder
    // before it becomes part of a log path, and its refusal ends the request.
    if (name != SharedSiteName) {
        ZEPH_TRY_VOID(service.projects->project_folder(name));
    }
    unsigned count = DefaultLogLines;
    // The limit is applied while the number still has 64 bits. Cast first, a count of 4294967297
    // would wrap to 1 in a 32-bit unsigned; this way it becomes MaxLogEntries. A count of 0 stays
    // 0.
    if (const auto lines = base::uint64_member(params, keys::Lines))
        count = static_cast<unsigned>(std::min<std::uint64_t>(*lines, MaxLogEntries));
    // An explicit array, so a log without lines answers [] and not null.
    nlohmann::json entries = nlohmann::json::array();
    for (const auto& line :
         read_log_lines(site_log_path(core::DataFolder(service.projects->data_folder()).web(), name), count))
        entries.push_back({{keys::T, line.t},
                           {keys::Status, line.status},
                           {keys::Ms, line.ms},
                           {keys::Method, line.method},
                           {keys::Uri, line.uri}});
    result[keys::Entries] = std::move(entries);
    return std::nullopt;
}

std::optional<base::Refusal> projects_rename_request(Service& service, const nlohmann::json& params,
                                                     nlohmann::json& result)
{
    const std::string name = protocol::string_param(params, keys::Name);
    const std::string new_name = protocol::string_param(params, keys::NewName);
    // As with drop_database, leaving the flag out picks the milder choice: the folder keeps its
    // name.
    const std::optional<bool> rename_folder = flag_param(params, keys::RenameFolder);
    if (!rename_folder)
        return bad_params("rename_folder is true or false");
    auto renamed = rename_project(service, name, new_name, *rename_folder ? FolderChoice::rename : FolderChoice::keep);
    return answer(renamed, project_rename_json, result);
}

}  // namespace zephrakon::service

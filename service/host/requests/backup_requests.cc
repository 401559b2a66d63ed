/*
 * Answers the backup requests: a plan with sizes, a look into a backup file, and the start,
 * following, cancelling and restoring of backup jobs. A handler checks its parameters first and
 * returns a refusal at the first one that doesn't fit, filling `result` only on the way to
 * success. Plan and inspect work out their answers here, while start, restore and
 * projects_from_backup hand a request to `service.backups` and answer with a job, whose id the
 * client then uses with get or cancel. The requests that name a backup file share
 * read_file_request, which also finds the projects folder for naming copies.
 */
#include "service/host/requests/backup_requests.h"

#include <chrono>
#include <system_error>

#include "core/backup/backup_files.h"
#include "core/backup/backup_names.h"
#include "core/backup/backup_seal.h"
#include "core/encodings/text_paths.h"
#include "core/projects/project_list.h"
#include "core/protocol/backup_codes.h"
#include "core/protocol/keys.h"
#include "core/protocol/params.h"
#include "core/protocol/runtime_codes.h"
#include "core/settings/config_file.h"
#include "service/host/backup_project.h"
#include "service/host/refusals.h"
#include "service/host/requests/backup_answers.h"
#include "service/host/requests/json_or_null.h"
#include "service/host/service.h"
#include "service/jobs/folder_size.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace fs = std::filesystem;
namespace keys = protocol::keys;
namespace codes = protocol::codes;
using nlohmann::json;

// FolderBudget is the deadline for sizing the whole project and DependencyBudget the one for a
// single dependency folder. They add up within one plan: with three dependency folders present the
// deadlines come to 8 + 3 × 4 = 20 seconds.
constexpr auto FolderBudget = std::chrono::seconds(8);
constexpr auto DependencyBudget = std::chrono::seconds(4);
constexpr std::int64_t MostJobWaitMs = 5000;

// The true-or-false members are checked for every method, before anything else is looked at.
std::optional<base::Refusal> check_switches(const json& params)
{
    for (const auto key : {keys::Database, keys::Files, keys::Install}) {
        const json& value = protocol::member_or_null(params, key);
        // member_or_null gives null both for a missing member and for an explicit null, so
        // `contains` tells them apart: a missing switch passes and keeps its default, while
        // "database": null is refused just as "database": "yes" is. Parameters that aren't an
        // object pass here.
        if (params.is_object() && params.contains(key) && !value.is_boolean())
            return base::refused(codes::BadParams, std::string(key) + " is true or false");
    }
    return std::nullopt;
}

// The name is built from the current local time, so the file that backup.plan proposes can differ
// from the one a later backup.start picks without "to". None when there is no default backups
// folder.
std::optional<fs::path> default_backup_file(const std::string& name)
{
    const auto folder = default_backups_dir();
    if (!folder)
        return std::nullopt;
    return *folder / backup_file_name(name, local_now());
}

// The backup file of the request, which must be a full path.
std::optional<fs::path> backup_file_param(const json& params)
{
    const std::string text = protocol::string_param(params, keys::File);
    // The text is checked before utf8_to_path converts it. Empty text, broken UTF-8 and a relative
    // path such as "backups/site.zip" all come out as none, and read_file_request turns that into
    // one refusal.
    if (text.empty() || !is_valid_utf8(text))
        return std::nullopt;
    fs::path file = utf8_to_path(text);
    return file.is_absolute() ? std::optional(file) : std::nullopt;
}

// The settings and projects folder the look-ups need.
struct Folders {
    AppConfig settings;
    // The folder in force, from the settings or else the default; none when neither gives one.
    std::optional<fs::path> projects_dir;
};

// What the requests about a backup file read first: the common checks, the file (a full path),
// then the settings with the projects folder.
std::optional<base::Refusal> read_file_request(Service& service, const json& params, std::optional<fs::path>& file,
                                               std::optional<Folders>& folders)
{
    if (auto refusal = check_switches(params))
        return refusal;
    file = backup_file_param(params);
    if (!file)
        return base::refused(codes::BadParams, "the backup must be named with its full path");
    ZEPH_TRY(auto settings, service.config->read());
    // On success both `file` and `folders` hold a value, which is why the callers dereference them
    // without a check. `folders->projects_dir` can still be none: inspect then answers null for
    // it, and projects_from_backup refuses.
    folders = Folders{settings, settings.projects_dir ? settings.projects_dir : default_projects_dir()};
    return std::nullopt;
}

// The job id of get and cancel, after the common checks.
std::optional<base::Refusal> read_job_id(const json& params, std::int64_t& id)
{
    if (auto refusal = check_switches(params))
        return refusal;
    const auto found = protocol::job_id_param(params);
    if (!found)
        return base::refused(codes::BadParams, "a job id is needed");
    id = *found;
    return std::nullopt;
}

// How long backup.get may wait for a running job to end: "wait_ms", none when it isn't a whole
// number from 0 to MostJobWaitMs; 0 without it, as older clients ask.
std::optional<std::chrono::milliseconds> job_wait_param(const json& params)
{
    const json& wait = protocol::member_or_null(params, keys::WaitMs);
    // An explicit null counts as no wait here, unlike the switches, where a null is refused.
    if (wait.is_null())
        return std::chrono::milliseconds(0);
    // The type is tested first, so 2.5 or "100" is refused before `get` is called. 5000 is
    // accepted and 5001 is not. An unsigned number too large for 64 signed bits turns negative in
    // the conversion and is refused by the lower bound.
    if (!wait.is_number_integer() || wait.get<std::int64_t>() < 0 || wait.get<std::int64_t>() > MostJobWaitMs)
        return std::nullopt;
    return std::chrono::milliseconds(wait.get<std::int64_t>());
}

// A free name for a project made from a backup: neither registered nor in the projects folder.
std::string free_copy_name(const Folders& folders, const std::string& name)
{
    // The callback answers true for a name that is taken. Nothing is reserved by this: the name is
    // only free at the moment of the look-up, so inspect and projects_from_backup each work it out
    // anew.
    return copy_name(name, [&](const std::string& candidate) {
        if (find_project(folders.settings.projects, candidate) != nullptr)
            return true;
        std::error_code code;
        // The status is of the entry itself and not of a link's target, so a dangling link counts
        // as taken. So does an entry whose status can't be read, because its type is then `none`
        // and not `not_found`. Without a projects folder only the registered names count.
        return folders.projects_dir &&
            fs::symlink_status(*folders.projects_dir / candidate, code).type() != fs::file_type::not_found;
    });
}

// The tool listed for a dependency folder, matched by its exact name; empty text when the table
// has no such row.
std::string dependency_tool(const std::string& folder)
{
    for (const DependencyFolder& row : RestorableDependencyFolders)
        if (row.folder == folder)
            return std::string(row.tool);
    return "";
}

}  // namespace

std::optional<base::Refusal> backup_plan_request(Service& service, const json& params, json& result)
{
    if (auto refusal = check_switches(params))
        return refusal;
    const std::string name = protocol::string_param(params, keys::Name);
    const auto project = backup_project(*service.config, name);
    if (!project)
        return base::refused(codes::UnknownProject, project.error());
    const FolderSize size = folder_size(project->folder, std::chrono::steady_clock::now() + FolderBudget);
    json folders = json::array();
    for (const std::string& folder : present_dependency_folders(project->folder)) {
        // The deadline is taken anew for each folder, so a slow one doesn't use up the time of the
        // next. The answer's "complete" comes from the project's own scan above and says nothing
        // about these parts.
        const FolderSize part =
            folder_size(project->folder / folder, std::chrono::steady_clock::now() + DependencyBudget);
        folders.push_back({{keys::Name, folder}, {keys::Bytes, part.bytes}, {keys::Tool, dependency_tool(folder)}});
    }
    // Stays null for a project without a database, which the client can tell from a database of 0
    // bytes. The size is 0 also when there is no database service or it has no size to give.
    json database = nullptr;
    if (project->has_database)
        database = {{keys::Name, project->database},
                    {keys::Bytes, service.databases ? service.databases->database_bytes(name).value_or(0) : 0}};
    // "default_file" is null without a default backups folder; backup.start then needs a "to" from
    // the client.
    result = {{keys::Name, project->name},
              {keys::Path, path_to_utf8(project->folder)},
              {keys::Bytes, size.bytes},
              {keys::Complete, size.complete},
              {keys::Folders, folders},
              {keys::Database, database},
              {keys::DefaultFile, json_or_null(default_backup_file(project->name))}};
    return std::nullopt;
}

std::optional<base::Refusal> backup_inspect_request(Service& service, const json& params, json& result)
{
    std::optional<fs::path> file;
    std::optional<Folders> folders;
    if (auto refusal = read_file_request(service, params, file, folders))
        return refusal;
    const auto info = read_backup_info(*file);
    if (!info)
        return base::refused(codes::NotABackup, info.error());
    // Worked out before the answer is put together because both "new_name" and "new_folder" use
    // it, and they must agree.
    const std::string new_name = free_copy_name(*folders, info->name);
    std::error_code size_error;
    const std::uintmax_t bytes = fs::file_size(*file, size_error);
    // This replaces the whole answer, so it has to come before the members added below, which
    // would otherwise be lost.
    result = backup_manifest_json(*info);
    result[keys::Path] = path_to_utf8(*file);
    result[keys::MadeHere] = backup_made_here(*file, *info, *service.data_folder);
    // `file_size` returns the largest possible number when it fails, so the error is checked and 0
    // is answered in its place.
    result[keys::Bytes] = size_error ? 0 : bytes;
    result[keys::NewName] = new_name;
    result[keys::NewFolder] =
        json_or_null(folders->projects_dir, [&](const fs::path& folder) { return path_to_utf8(folder / new_name); });
    result[keys::ProjectsDir] = json_or_null(folders->projects_dir);
    return std::nullopt;
}

std::optional<base::Refusal> backup_start_request(Service& service, const json& params, json& result)
{
    if (auto refusal = check_switches(params))
        return refusal;
    BackupRequest request;
    request.name = protocol::string_param(params, keys::Name);
    const std::string to = protocol::string_param(params, keys::To);
    // The default file is used when "to" is empty and also when it isn't valid UTF-8. The path
    // that was settled on goes back to the client as "file", so it needn't be guessed.
    if (!to.empty() && is_valid_utf8(to)) {
        request.to = utf8_to_path(to);
    } else {
        const auto file = default_backup_file(request.name);
        if (!file)
            return base::refused(codes::BadParams, "there's no Documents folder: say where with \"to\"");
        request.to = *file;
    }
    // Without the switch the database is included; only an explicit false leaves it out.
    request.database = protocol::optional_bool_param(params, keys::Database).value_or(true);
    const json& leave_out = protocol::member_or_null(params, keys::LeaveOut);
    if (params.is_object() && params.contains(keys::LeaveOut)) {
        if (!leave_out.is_array())
            return base::refused(codes::BadParams, "leave_out is a list of folders");
        // Once "leave_out" is given the list exists, even if it is []. A request without the
        // member leaves the optional unset, so the backup service can tell "leave out nothing"
        // from "not said". An explicit null is refused above, as it isn't an array.
        request.leave_out.emplace();
        for (const json& folder : leave_out) {
            if (!folder.is_string())
                return base::refused(codes::BadParams, "leave_out is a list of folders");
            request.leave_out->push_back(folder.get<std::string>());
        }
    }
    ZEPH_TRY(auto job, service.backups->backup(request));
    result = {{keys::Job, job}, {keys::File, path_to_utf8(request.to)}};
    return std::nullopt;
}

std::optional<base::Refusal> backup_get_request(Service& service, const json& params, json& result)
{
    std::int64_t id = 0;
    if (auto refusal = read_job_id(params, id))
        return refusal;
    // The id is read before the wait, so a request with both wrong is refused for its id. The wait
    // holds this call for at most MostJobWaitMs; without "wait_ms" it is zero.
    const auto wait = job_wait_param(params);
    if (!wait)
        return base::refused(codes::BadParams,
                             "wait_ms is a number of milliseconds up to " + std::to_string(MostJobWaitMs));
    const auto job = service.backups->job(id, *wait);
    if (!job)
        return base::refused(codes::UnknownJob, "there's no job " + std::to_string(id));
    result = backup_job_json(*job);
    return std::nullopt;
}

std::optional<base::Refusal> backup_cancel_request(Service& service, const json& params, json& result)
{
    std::int64_t id = 0;
    if (auto refusal = read_job_id(params, id))
        return refusal;
    // What `cancel` returns is the answer itself. This handler has no `unknown_job` refusal as
    // backup_get_request has.
    result[keys::Cancelled] = service.backups->cancel(id);
    return std::nullopt;
}

std::optional<base::Refusal> backup_restore_request(Service& service, const json& params, json& result)
{
    std::optional<fs::path> file;
    std::optional<Folders> folders;
    if (auto refusal = read_file_request(service, params, file, folders))
        return refusal;
    RestoreRequest request;
    request.name = protocol::string_param(params, keys::Name);
    request.file = *file;
    request.files = protocol::optional_bool_param(params, keys::Files).value_or(true);
    request.database = protocol::optional_bool_param(params, keys::Database).value_or(true);
    // Kept optional, unlike the two switches above that default to true, so the backup service
    // still sees whether the client said anything about installing.
    request.install = protocol::optional_bool_param(params, keys::Install);
    ZEPH_TRY(auto job, service.backups->restore(request));
    result = {{keys::Job, job}};
    return std::nullopt;
}

std::optional<base::Refusal> projects_from_backup_request(Service& service, const json& params, json& result)
{
    std::optional<fs::path> file;
    std::optional<Folders> folders;
    if (auto refusal = read_file_request(service, params, file, folders))
        return refusal;
    // Checked before the backup is opened, since the new project's folder is always placed inside
    // the projects folder.
    if (!folders->projects_dir)
        return base::refused(codes::BadFolder, "there's no projects folder: set one in Settings → Folders");
    FromBackupRequest request;
    request.file = *file;
    request.name = protocol::string_param(params, keys::Name);
    request.folder = *folders->projects_dir;
    request.install = protocol::optional_bool_param(params, keys::Install);
    // A name from the client is passed on unchanged. Only without one is the backup read here, to
    // take the name it carries and find a free variant of it, so `not_a_backup` comes from this
    // handler in that case alone.
    if (request.name.empty()) {
        const auto info = read_backup_info(*file);
        if (!info)
            return base::refused(codes::NotABackup, info.error());
        request.name = free_copy_name(*folders, info->name);
    }
    ZEPH_TRY(auto job, service.backups->create(request));
    result = {
        {keys::Job, job}, {keys::Name, request.name}, {keys::Folder, path_to_utf8(request.folder / request.name)}};
    return std::nullopt;
}

}  // namespace zephrakon::service

/*
 * Builds requests as plain values: a method name, a JSON params object and a pace. Nothing here
 * sends anything; the caller passes the finished Request on. Builders without params mostly go
 * through plain, the single shared-site changes through shared_settings_change, and many others
 * fill the aggregate directly, adding optional members afterwards. The pace is quick unless a
 * builder names slow as the third field. The method is held as a view, so its text must outlive
 * the request.
 */
#include "client/requests.h"

#include "base/encodings/json_members.h"
#include "core/protocol/keys.h"
#include "core/protocol/methods.h"

namespace zephrakon::client::requests {
namespace {

namespace keys = core::protocol::keys;
namespace methods = core::protocol::methods;
using nlohmann::json;

// A key of a params object: nlohmann::json takes std::string keys in initialiser lists.
std::string key(std::string_view name)
{
    return std::string(name);
}

// Params start as an empty object, not null, and the pace stays quick; a slow request without
// params has to be spelled out, as folders_get does.
Request plain(std::string_view method)
{
    return Request{method, json::object()};
}

}  // namespace

Request status()
{
    return plain(methods::Status);
}

Request quit()
{
    return plain(methods::Quit);
}

Request projects_list()
{
    return plain(methods::ProjectsList);
}

Request project_on(std::string_view name, bool on)
{
    // Each inner pair starts with a string, so nlohmann::json reads the outer list as an object.
    // If one pair didn't, the whole list would become an array.
    return {methods::ProjectsSet, {{key(keys::Name), name}, {key(keys::On), on}}};
}

Request project_keep_running(std::string_view name, bool keep)
{
    // Same method as project_on with a different member: the params name just the setting to
    // change.
    return {methods::ProjectsSet, {{key(keys::Name), name}, {key(keys::KeepRunning), keep}}};
}

// The setting's name travels as a value under keys::Key, next to its new value, and not as a
// member name of its own.
Request project_use(std::string_view name, std::string_view use_key, const json& value)
{
    return {methods::ProjectsUse, {{key(keys::Name), name}, {key(keys::Key), use_key}, {key(keys::Value), value}}};
}

Request project_add(std::string_view path, std::string_view name)
{
    Request request{methods::ProjectsAdd, {{key(keys::Path), path}}};
    // An empty text counts as no name given, so this builder can't send an empty name.
    if (!name.empty())
        request.params[keys::Name] = name;
    return request;
}

Request project_remove(std::string_view name, bool drop_database)
{
    Request request{methods::ProjectsRemove, {{key(keys::Name), name}}, Pace::slow};
    // The flag is sent only when true; otherwise the params hold the name alone.
    if (drop_database)
        request.params[keys::DropDatabase] = true;
    return request;
}

// Unlike the flag of project_remove, rename_folder is sent when false too.
Request project_rename(std::string_view name, std::string_view new_name, bool rename_folder)
{
    return {methods::ProjectsRename,
            {{key(keys::Name), name}, {key(keys::NewName), new_name}, {key(keys::RenameFolder), rename_folder}},
            Pace::slow};
}

// Both values are copied in as given: a null one goes out as a null member and isn't left out.
Request project_php(std::string_view name, const json& extensions, const json& ini)
{
    return {methods::ProjectsPhp,
            {{key(keys::Name), name}, {key(keys::Extensions), extensions}, {key(keys::Ini), ini}}};
}

// The caller's object becomes the params unchanged, so it must already hold the project's name.
Request project_php(const json& params)
{
    return {methods::ProjectsPhp, params};
}

Request project_log(std::string_view name, std::int64_t lines)
{
    return {methods::ProjectsLog, {{key(keys::Name), name}, {key(keys::Lines), lines}}};
}

Request project_create(const json& params)
{
    return {methods::ProjectsCreate, params};
}

Request project_create(std::string_view template_id, std::string_view name, std::string_view parent,
                       const std::map<std::string, std::optional<std::string>>& versions)
{
    // Starting from an object makes an empty map go out as {} and not as null.
    json wanted = json::object();
    // A kind without a version stays in as null, which differs from leaving it out: a map of php
    // to "8.3" and node to none gives {"node":null,"php":"8.3"}.
    for (const auto& [kind, version] : versions)
        wanted[kind] = version ? json(*version) : json(nullptr);
    return {methods::ProjectsCreate,
            {{key(keys::Template), template_id},
             {key(keys::Name), name},
             {key(keys::Parent), parent},
             {key(keys::Versions), std::move(wanted)}}};
}

Request create_job(std::int64_t id)
{
    return {methods::CreateGet, {{key(keys::Id), id}}};
}

Request web_status()
{
    return plain(methods::WebStatus);
}

Request web_reload()
{
    return plain(methods::WebReload);
}

Request web_settings()
{
    return plain(methods::WebSettingsGet);
}

Request web_settings_change(const json& change)
{
    return {methods::WebSettingsSet, change};
}

Request certificate_status()
{
    return plain(methods::CertsStatus);
}

Request ensure_certificate_authority()
{
    return plain(methods::CertsEnsureCa);
}

Request remove_certificates()
{
    return plain(methods::CertsRemove);
}

Request php_series(std::string_view series)
{
    return {methods::PhpGet, {{key(keys::Series), series}}};
}

Request php_series_change(std::string_view series, const json& extensions, const json& ini)
{
    return {methods::PhpSet, {{key(keys::Series), series}, {key(keys::Extensions), extensions}, {key(keys::Ini), ini}}};
}

Request php_series_change(const json& params)
{
    return {methods::PhpSet, params};
}

Request php_custom_ini(std::string_view series)
{
    return {methods::PhpCustomIni, {{key(keys::Series), series}}};
}

Request php_final_ini(std::string_view series)
{
    return {methods::PhpFinalIni, {{key(keys::Series), series}}};
}

Request databases_list()
{
    return plain(methods::DatabasesList);
}

// The project goes under keys::Name here, whereas phpmyadmin_project_login puts it under
// keys::Project.
Request database_login(std::string_view project)
{
    return {methods::DatabasesLogin, {{key(keys::Name), project}}};
}

Request mariadb_series(std::string_view series)
{
    return {methods::DatabaseGet, {{key(keys::Series), series}}};
}

Request mariadb_series_change(const json& params)
{
    return {methods::DatabaseSet, params};
}

// The action is passed on unchecked, so a misspelt one isn't noticed until the service answers.
Request mariadb_server(std::string_view series, std::string_view action)
{
    return {methods::DatabaseServer, {{key(keys::Series), series}, {key(keys::Action), action}}};
}

Request mariadb_custom_ini(std::string_view series)
{
    return {methods::DatabaseCustomIni, {{key(keys::Series), series}}};
}

Request mariadb_final_ini(std::string_view series)
{
    return {methods::DatabaseFinalIni, {{key(keys::Series), series}}};
}

Request mariadb_root_password(std::string_view series)
{
    return {methods::DatabaseRoot, {{key(keys::Series), series}}};
}

// The password is copied into the params as plain text, and each copy of the Request copies it
// again; wiping one leaves the others.
Request mariadb_root_password_change(std::string_view series, std::string_view password)
{
    return {methods::DatabaseRootSet, {{key(keys::Series), series}, {key(keys::Password), password}}};
}

// Shares its method with phpmyadmin_project_login; the member present, keys::Series or
// keys::Project, tells the two apart.
Request phpmyadmin_series_login(std::string_view series, std::string_view lang)
{
    return {methods::PhpmyadminLogin, {{key(keys::Series), series}, {key(keys::Lang), lang}}, Pace::slow};
}

Request phpmyadmin_project_login(std::string_view project, std::string_view lang)
{
    return {methods::PhpmyadminLogin, {{key(keys::Project), project}, {key(keys::Lang), lang}}, Pace::slow};
}

Request shared_settings()
{
    return plain(methods::SharedGet);
}

Request shared_settings_without_folders()
{
    return {methods::SharedGet, {{key(keys::Folders), false}}};
}

Request shared_settings_change(const json& change)
{
    return {methods::SharedSet, change};
}

// Works on its own copy, so a caller's request stays as it was unless moved in. For example,
// shared_on(true) comes back with keys::On true and keys::Folders false.
Request without_folder_listing(Request change)
{
    // Indexing by a text key throws on an array or a plain value, so such params are replaced
    // first and their content is lost.
    if (!change.params.is_object())
        change.params = json::object();
    change.params[keys::Folders] = false;
    return change;
}

Request shared_on(bool on)
{
    return shared_settings_change({{key(keys::On), on}});
}

// None is sent as null and not left out: null picks the default, while a missing member would
// leave the change empty.
Request shared_php(const std::optional<std::string>& php)
{
    // Both arms are wrapped in json because a string and nullptr have no common type for the
    // conditional.
    return shared_settings_change({{key(keys::Php), php ? json(*php) : json(nullptr)}});
}

Request shared_web(std::string_view web)
{
    return shared_settings_change({{key(keys::Web), web}});
}

Request shared_folder(const std::optional<std::string>& folder)
{
    return shared_settings_change({{key(keys::Dir), folder ? json(*folder) : json(nullptr)}});
}

// Takes the bare version and adds the prefix: "11.4" becomes "mariadb-11.4". A version that
// already has the prefix would get it twice.
Request shared_database(const std::optional<std::string>& mariadb_version)
{
    return shared_settings_change(
        {{key(keys::Database), mariadb_version ? json("mariadb-" + *mariadb_version) : json(nullptr)}});
}

Request shared_login()
{
    return plain(methods::SharedLogin);
}

// The three runtime listings share one method and differ in the single member they set; refresh is
// sent when false too.
Request runtimes_list(bool refresh)
{
    return {methods::RuntimesList, {{key(keys::Refresh), refresh}}};
}

Request cached_runtimes_list()
{
    return {methods::RuntimesList, {{key(keys::Cached), true}}};
}

Request installed_runtimes_list()
{
    return {methods::RuntimesList, {{key(keys::InstalledOnly), true}}};
}

Request runtime_install(std::string_view name, std::optional<std::string_view> version)
{
    Request request{methods::RuntimesInstall, {{key(keys::Name), name}}};
    // Tests for presence, not for emptiness as project_add does: an empty version that is set
    // still goes out as an empty text.
    if (version)
        request.params[keys::Version] = *version;
    return request;
}

Request runtime_remove(std::string_view name, std::string_view version)
{
    return {methods::RuntimesRemove, {{key(keys::Name), name}, {key(keys::Version), version}}};
}

Request runtime_default(std::string_view name, const std::optional<std::string>& series)
{
    // The null member is what clears the default, so it must be sent and not dropped.
    const json value = series ? json(*series) : json(nullptr);
    return {methods::RuntimesDefault, {{key(keys::Name), name}, {key(keys::Series), value}}};
}

// Project creation and backups have job methods of their own, so choose the builder by the kind of
// job the id belongs to.
Request runtime_job(std::int64_t id)
{
    return {methods::JobsGet, {{key(keys::Id), id}}};
}

Request runtime_job_cancel(std::int64_t id)
{
    return {methods::JobsCancel, {{key(keys::Id), id}}};
}

Request templates_list()
{
    return plain(methods::TemplatesList);
}

Request updates_status()
{
    return plain(methods::UpdatesStatus);
}

Request updates_check()
{
    return plain(methods::UpdatesCheck);
}

Request updates_cancel()
{
    return plain(methods::UpdatesCancel);
}

Request backup_plan(std::string_view project)
{
    return {methods::BackupPlan, {{key(keys::Name), project}}};
}

Request backup_start(const json& params)
{
    return {methods::BackupStart, params};
}

Request backup_start(std::string_view project, bool database, const std::optional<std::string>& to)
{
    Request request{methods::BackupStart, {{key(keys::Name), project}, {key(keys::Database), database}}};
    // Without a target the member is left out; a target that is set but empty is still sent.
    if (to)
        request.params[keys::To] = *to;
    return request;
}

Request backup_start(std::string_view project, bool database, std::string_view to,
                     const std::vector<std::string>& leave_out)
{
    // The explicit std::string is needed, as a string_view doesn't convert to the optional by
    // itself. It also means that a target is always sent, even an empty one.
    Request request = backup_start(project, database, std::string(to));
    // Always present: an empty list goes out as [].
    request.params[keys::LeaveOut] = leave_out;
    return request;
}

Request backup_inspect(std::string_view file)
{
    return {methods::BackupInspect, {{key(keys::File), file}}};
}

// All three flags are always sent, so the params spell out what is not to be restored as well.
Request backup_restore(std::string_view project, std::string_view file, bool files, bool database, bool install)
{
    return {methods::BackupRestore,
            {{key(keys::Name), project},
             {key(keys::File), file},
             {key(keys::Files), files},
             {key(keys::Database), database},
             {key(keys::Install), install}}};
}

Request project_from_backup(std::string_view file, bool install, std::string_view name)
{
    Request request{methods::ProjectsFromBackup, {{key(keys::File), file}, {key(keys::Install), install}}};
    if (!name.empty())
        request.params[keys::Name] = name;
    return request;
}

Request backup_job(std::uint64_t id)
{
    return {methods::BackupGet, {{key(keys::Id), id}}};
}

Request backup_job_waiting(std::uint64_t id, std::chrono::milliseconds wait)
{
    // The wait goes out as a bare count of milliseconds; a caller's std::chrono::seconds(2) has
    // become 2000 by then.
    return {methods::BackupGet, {{key(keys::Id), id}, {key(keys::WaitMs), wait.count()}}};
}

Request backup_job_cancel(std::uint64_t id)
{
    return {methods::BackupCancel, {{key(keys::Id), id}}};
}

Request folders_get()
{
    return {methods::FoldersGet, json::object(), Pace::slow};
}

Request folders_set(const std::optional<std::string>& projects_dir)
{
    return {methods::FoldersSet, {{key(keys::ProjectsDir), projects_dir ? json(*projects_dir) : json(nullptr)}}};
}

Request folders_clean(std::string_view what)
{
    return {methods::FoldersClean, {{key(keys::What), what}}, Pace::slow};
}

// Always sets a folder: an empty path is sent as an empty text, not as the null that folders_set
// uses to go back to the default.
Request projects_folder_change(std::string_view projects_dir)
{
    return folders_set(std::string(projects_dir));
}

}  // namespace zephrakon::client::requests

namespace zephrakon::client {

// Looks only at the params, not at the method, so it also answers for runtime_default, where a
// cleared series reads as empty.
std::string request_series(const Request& request)
{
    return base::text_or_empty(request.params, core::protocol::keys::Series);
}

}  // namespace zephrakon::client

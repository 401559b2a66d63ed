/*
 * Names the requests that a client can put in the "method" member of the envelope. Each constant
 * is an inline view of a string literal, so translation units that include the header share one
 * object and the text lives as long as the program. A name added here has to pass
 * is_valid_method_name, which takes 1 to 64 characters of a-z, 0-9, '.' and '_'. With a capital or
 * a hyphen in it, parse_request would refuse the request as bad_request before a handler could see
 * it.
 */
#pragma once

#include <string_view>

// Every method name of the channel, spelt once for the service's method table and the clients.
// One constant per wire string, named by that string in CamelCase (dots and underscores dropped),
// in the order of the method table.
namespace zephrakon::core::protocol::methods {

// Like "quit" at the end of the list, this name has no dot and so no group prefix.
inline constexpr std::string_view Status = "status";
inline constexpr std::string_view RuntimesList = "runtimes.list";
inline constexpr std::string_view RuntimesInstall = "runtimes.install";
inline constexpr std::string_view RuntimesRemove = "runtimes.remove";
inline constexpr std::string_view RuntimesDefault = "runtimes.default";
inline constexpr std::string_view JobsGet = "jobs.get";
inline constexpr std::string_view JobsCancel = "jobs.cancel";
inline constexpr std::string_view ProjectsList = "projects.list";
inline constexpr std::string_view ProjectsAdd = "projects.add";
inline constexpr std::string_view ProjectsRemove = "projects.remove";
inline constexpr std::string_view ProjectsSet = "projects.set";
inline constexpr std::string_view ProjectsUse = "projects.use";
inline constexpr std::string_view ProjectsLog = "projects.log";
inline constexpr std::string_view ProjectsPhp = "projects.php";
inline constexpr std::string_view ProjectsRename = "projects.rename";
inline constexpr std::string_view SharedGet = "shared.get";
inline constexpr std::string_view SharedSet = "shared.set";
inline constexpr std::string_view PhpGet = "php.get";
inline constexpr std::string_view PhpSet = "php.set";
inline constexpr std::string_view PhpCustomIni = "php.custom_ini";
inline constexpr std::string_view PhpFinalIni = "php.final_ini";
inline constexpr std::string_view CertsStatus = "certs.status";
inline constexpr std::string_view CertsEnsureCa = "certs.ensure_ca";
inline constexpr std::string_view CertsRemove = "certs.remove";
inline constexpr std::string_view WebStatus = "web.status";
inline constexpr std::string_view WebReload = "web.reload";
// This name has two dots: cut at the first it gives "web" and "settings.get", cut at the last
// "web.settings" and "get".
inline constexpr std::string_view WebSettingsGet = "web.settings.get";
inline constexpr std::string_view WebSettingsSet = "web.settings.set";
inline constexpr std::string_view ApacheGet = "apache.get";
inline constexpr std::string_view ApacheSet = "apache.set";
inline constexpr std::string_view ApacheCustomConf = "apache.custom_conf";
inline constexpr std::string_view ApacheFinalConf = "apache.final_conf";
// The plural databases.* and the singular database.* are separate wire names. "database.list",
// with the s dropped, is still well formed and passes is_valid_method_name, but it is no name in
// this list.
inline constexpr std::string_view DatabasesList = "databases.list";
inline constexpr std::string_view DatabasesLogin = "databases.login";
inline constexpr std::string_view SharedLogin = "shared.login";
inline constexpr std::string_view DatabaseGet = "database.get";
inline constexpr std::string_view DatabaseSet = "database.set";
inline constexpr std::string_view DatabaseServer = "database.server";
inline constexpr std::string_view DatabaseCustomIni = "database.custom_ini";
inline constexpr std::string_view DatabaseFinalIni = "database.final_ini";
inline constexpr std::string_view DatabaseRoot = "database.root";
// Dots and underscores vanish alike in the constant's name: "database.root_set" gives
// DatabaseRootSet, and so would "database.root.set". Two wire strings that differ only there can't
// both follow the naming rule, as the second constant would be a redefinition.
inline constexpr std::string_view DatabaseRootSet = "database.root_set";
inline constexpr std::string_view FoldersGet = "folders.get";
inline constexpr std::string_view FoldersSet = "folders.set";
inline constexpr std::string_view FoldersClean = "folders.clean";
inline constexpr std::string_view PhpmyadminLogin = "phpmyadmin.login";
inline constexpr std::string_view TemplatesList = "templates.list";
// This stands apart from the projects.* names further up, as projects.from_backup does below, so a
// look for the whole group has to go through the full list.
inline constexpr std::string_view ProjectsCreate = "projects.create";
inline constexpr std::string_view CreateGet = "create.get";
inline constexpr std::string_view CreateCancel = "create.cancel";
inline constexpr std::string_view UpdatesStatus = "updates.status";
inline constexpr std::string_view UpdatesCheck = "updates.check";
inline constexpr std::string_view UpdatesCancel = "updates.cancel";
inline constexpr std::string_view BackupPlan = "backup.plan";
inline constexpr std::string_view BackupInspect = "backup.inspect";
inline constexpr std::string_view BackupStart = "backup.start";
inline constexpr std::string_view BackupGet = "backup.get";
inline constexpr std::string_view BackupCancel = "backup.cancel";
inline constexpr std::string_view BackupRestore = "backup.restore";
inline constexpr std::string_view ProjectsFromBackup = "projects.from_backup";
inline constexpr std::string_view Quit = "quit";

}  // namespace zephrakon::core::protocol::methods

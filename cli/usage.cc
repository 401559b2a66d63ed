#include "cli/usage.h"

#include <string_view>

#include "cli/command_table.h"
#include "core/version/product_version.h"

namespace zephrakon::cli {
namespace {

const std::string_view ProductVersion = core::product_version();

// The descriptions start in column 30 where the command part is short enough.
constexpr std::string_view UsageLines = R"(
Usage: zeph <command>

Commands:
  status [--json]            Show whether Zephrakon is running
  service start              Start Zephrakon in the background
  service stop               Stop Zephrakon and everything it runs
  start [project]            Start Zephrakon, or turn a project on and show its address
  stop [project]             Turn a project off, or stop Zephrakon and everything it runs
  runtimes [--refresh]       List installed runtimes and the ones you can install
  install <name> [version]   Install a runtime: zeph install php 8.5
  uninstall <name> <version> Remove an installed runtime: zeph uninstall php 8.5.12
  projects [--json]          List your projects and what each one needs
  add [folder] [--name <n>] [--json]  Add a folder as a project (this folder if none)
  add --from-backup <zip> [--name <n>]  A new project from a backup (its own copy of the database)
  remove <name> [--drop-database] [--yes]  Forget a project (its files are kept); also delete its database
  rename <name> <new> [--folder]  Rename a project (its address follows); --folder: its folder too
  backup <project> [--to <zip>] [--no-database]  Back up a project as a .zip (Documents/Zephrakon Backups)
  restore <project> <zip>    Put a project's files and database back from a backup
  use <php|node|python|mariadb> <v> Set a version in this project's zephrakon.json
  use php <none|newest|auto>  ...no PHP, always the newest PHP, or PHP when there are .php files
  php <series>               PHP settings for a series (8.5): extensions and php.ini values
  php <series> ext <name> <on|off|default>   ...turn an extension on or off for every project on it
  php <series> ini <key> <value|default>     ...set a php.ini value: zeph php 8.5 ini memory_limit 1G
  php <series> edit          ...make its custom.ini (your own lines, added to every php.ini) and show where
  php <project> [ext ...|ini ...]  A project's own changes, kept in its zephrakon.json
  db                         Show the databases and the projects using them
  shared [on|off]            Shared sites: every folder in the www folder at localhost
  shared php <v|newest>      ...their PHP version; shared web <apache|nginx>; shared dir <folder|default>
  shared db <11.4|none>      ...their database; shared login [--show]: its user and password
  env [project] [--write]    A project's database settings as .env lines (--show: the password)
  trust                      Let your browsers trust Zephrakon's HTTPS certificates
  untrust                    Remove Zephrakon's certificate authority
  check [folder]             Check the zephrakon.json for a project
  studio [project|folder]    Open a ZephCMS project in ZephCMS Studio
  shims [install|remove]     php, node, npm, composer, python... in your terminal, at each project's version
  version                    Show the version
  help                       Show this help
)";

}  // namespace

std::ostream& print_usage(std::ostream& out)
{
    return out << "Zephrakon " << ProductVersion << "\n" << UsageLines;
}

int help_command(const CommandLine&, Console& console)
{
    print_usage(console.out);
    return ExitDone;
}

int version_command(const CommandLine&, Console& console)
{
    console.out << "Zephrakon " << ProductVersion << "\n";
    return ExitDone;
}

}  // namespace zephrakon::cli

#pragma once

#include <filesystem>
#include <string>

#include "cli/command_line.h"
#include "client/backup_inspection.h"

// zeph backup, zeph restore and zeph add --from-backup: each starts a job in the service and
// follows it to its end.
namespace zephrakon::cli {

enum class InstallChoice { not_given, install, no_install };

// zeph backup <project> [--to <file.zip>] [--no-database]
[[nodiscard]] int backup_command(const CommandLine& line, Console& console);
// zeph restore <project> <backup.zip> [--files-only | --database-only] [--install | --no-install] [--yes]
[[nodiscard]] int restore_command(const CommandLine& line, Console& console);
// zeph add --from-backup <zip> [--name <n>] [--install | --no-install]; the add command's words
// were checked already.
[[nodiscard]] int add_from_backup(const std::filesystem::path& backup, const std::string& name, InstallChoice install,
                                  Console& console);

// Whether the packages a backup left out are installed again: the user's choice, else whether
// this computer made the backup; a backup from elsewhere with left-out packages gets a note.
[[nodiscard]] bool print_restore_notes(const client::BackupInspection& inspected, InstallChoice install,
                                       Console& console);

}  // namespace zephrakon::cli

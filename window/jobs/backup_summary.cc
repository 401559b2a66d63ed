#include "window/jobs/backup_summary.h"

#include "core/backup/backup_manifest.h"
#include "core/backup/backup_names.h"
#include "core/backup/backup_seal.h"
#include "core/backup/display_text.h"
#include "core/encodings/text_paths.h"
#include "core/settings/data_folder.h"

namespace zephrakon::window {

BackupSummary read_backup_summary(const std::string& path)
{
    BackupSummary summary;
    const std::filesystem::path zip = core::utf8_to_path(path);
    const auto info = core::read_backup_info(zip);
    if (!info) {
        summary.error = core::display_text(info.error());
        return summary;
    }
    summary.name = info->name;
    summary.date = info->date;
    summary.versions = info->versions;
    summary.has_database = info->database;
    summary.left_out = info->left_out;
    const auto data_folder = core::locate_data_folder();
    summary.made_here = data_folder && core::backup_made_here(zip, *info, *data_folder);
    summary.ok = true;
    return summary;
}

std::string backups_folder_text()
{
    const auto folder = core::default_backups_dir();
    return folder ? core::path_to_utf8(*folder) : std::string();
}

}  // namespace zephrakon::window

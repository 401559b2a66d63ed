/*
 * Turns the manifest of a backup archive into plain values for the dialogs, and its versions into
 * one line of text. A summary starts out not ok and is marked ok as the last step, so a caller has
 * to look at ok before it uses the other fields. The text helpers join their parts through
 * append_part, which the dialog texts share to build longer descriptions.
 */
#include "window/jobs/backup_summary.h"

#include "client/backup_inspection.h"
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
    // Without a data folder there is nothing to compare with, so the backup counts as made
    // elsewhere. That isn't an error: the summary still becomes ok.
    summary.made_here = data_folder && core::backup_made_here(zip, *info, *data_folder);
    summary.ok = true;
    return summary;
}

std::string backups_folder_text()
{
    const auto folder = core::default_backups_dir();
    return folder ? core::path_to_utf8(*folder) : std::string();
}

namespace {

constexpr std::string_view Separator = " \u00B7 ";

}  // namespace

std::string versions_summary(const nlohmann::json& versions)
{
    std::string summary;
    const client::BackupVersions read = client::read_backup_versions(versions);
    const std::string& php = read.php;
    // "newest" carries no number, so it shows as plain "PHP", while "8.3" shows as "PHP 8.3". An
    // empty value, "none" and "auto" add nothing to the line.
    if (php == "newest")
        append_part(summary, "PHP");
    else if (!php.empty() && php != "none" && php != "auto")
        append_part(summary, "PHP " + php);
    const std::string& database = read.database;
    // The prefix is 8 characters long, so "mariadb-11.4" leaves "11.4". A database value of
    // another form adds no part.
    if (database.starts_with("mariadb-"))
        append_part(summary, "MariaDB " + database.substr(8));
    else if (database == "mariadb")
        append_part(summary, "MariaDB");
    if (!read.node.empty())
        append_part(summary, "Node.js " + read.node);
    if (!read.python.empty())
        append_part(summary, "Python " + read.python);
    return summary;
}

void append_part(std::string& text, std::string_view part)
{
    if (!text.empty())
        text += Separator;
    text += part;
}

}  // namespace zephrakon::window

/*
 * Holds the steps that restores and the finishing of interrupted jobs build on: unpacking a
 * backup's files beside their target, loading a dump, and writing the database login into the
 * settings files. A dump is first split into scripts in the work folder, written for the target
 * database, and these are what the server gets. load_from_backup reports through reached whether
 * the server was involved, which tells a restore what to roll back. Scripts left by a failed load
 * are the caller's to clear away with its work folder.
 */
#include <system_error>

#include "core/archives/zip_archive.h"
#include "core/backup/backup_files.h"
#include "core/backup/dump_splitter.h"
#include "core/backup/job_paths.h"
#include "core/backup/wp_config.h"
#include "core/files/file_io.h"
#include "core/mariadb/env_lines.h"
#include "core/names/database_names.h"
#include "service/backups/backup_service.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace fs = std::filesystem;

// Limits for one unpacking: two million files and 20 GiB (20 * 1024 * 1024 * 1024 bytes). The byte
// limit also caps the size of the database dump.
constexpr std::uint64_t MaxBackupFiles = 2000000;
constexpr std::uint64_t MaxBackupBytes = 21474836480ull;
constexpr std::uint64_t Megabyte = 1048576;
constexpr std::size_t MaxSettingsFileBytes = 1048576;

}  // namespace

std::optional<std::uint64_t> BackupService::free_space_of(const fs::path& path) const
{
    return hooks_->free_space(path);
}

// Unpacks next to the target, so that place_files can then move the folder into place under the
// same parent. On failure or cancellation nothing is meant to stay behind, and the target itself
// isn't touched.
base::Result<fs::path> BackupService::unpack_beside(Job& job, const fs::path& zip, const BackupInfo& info,
                                                    const fs::path& target)
{
    // For job 7 this is ".zeph-r7". RestoreRun::unpack notes the same name as a scratch folder
    // before calling, so the two must change together, or a stop halfway would leave a folder that
    // the note doesn't name.
    const fs::path folder = target.parent_path() / (".zeph-r" + std::to_string(job.id));
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    ZipOptions options;
    options.allow_unicode_names = true;
    options.keep_modes = true;
    // The manifest and the dump belong to the backup and not to the project, so they must not land
    // in its folder.
    options.skip.emplace_back(ManifestName);
    if (info.database)
        options.skip.push_back(info.database_file);
    options.free_space = [this](const fs::path& path) { return free_space_of(path); };
    options.progress = [&job](std::uint64_t done, std::uint64_t total) {
        job_update(job, [&](Job& fields) {
            fields.files = done;
            fields.total_files = total;
        });
        // Answering false asks unpack_zip to stop, which is how a cancelled job gets out of a long
        // unpacking.
        return !job.cancel.load();
    };
    const ZipResult result = unpack_zip(zip, folder, {MaxBackupFiles, MaxBackupBytes}, options);
    if (result.ok)
        return folder;
    fs::remove_all(folder, ignored);
    if (result.cancelled)
        return base::failed("cancelled");
    // A backup without project files is valid and gives an empty folder. The case is told by the
    // error's text, so this must match unpack_zip's wording exactly.
    if (result.error == "the archive has no files") {
        fs::create_directories(folder, ignored);
        return folder;
    }
    return base::failed("the backup can't be unpacked: " + result.error);
}

base::Result<void> BackupService::check_database_room(const fs::path& zip, const BackupInfo& info,
                                                      const fs::path& folder)
{
    const auto member = zip_member_size(zip, info.database_file);
    if (!member)
        return base::failed("the backup's database can't be read: " + member.error());
    // Two layers: the test above catches a failed look into the zip, this one a look that worked
    // but gave no size.
    if (!*member)
        return base::failed("the backup's database can't be read");
    const std::uint64_t size = **member;
    if (size > MaxBackupBytes)
        return base::failed("the backup's database is larger than Zephrakon restores");
    // A tenth is added as a margin: a dump of 1000 MB needs 1100 MB. The size limit above comes
    // first and also keeps this sum far from overflowing.
    const std::uint64_t need = size + size / 10;
    // When the free space can't be told, the job goes on and isn't refused.
    const auto available = free_space_of(folder);
    if (!available || *available >= need)
        return base::succeeded();
    // The need is rounded up and the free space down, so the message never shows a need that seems
    // to fit: 1153433 bytes needed is shown as 2 MB.
    return base::failed("there isn't enough free space for the backup's database: it needs " +
                        std::to_string(need / Megabyte + 1) + " MB and has " + std::to_string(*available / Megabyte) +
                        " MB");
}

// The name the project records comes first. The name derived from the project's own is used when
// the lookup fails or no database name is recorded.
std::string BackupService::load_target_database(const std::string& project)
{
    const auto found = hooks_->lookup_project(project);
    if (found && !found->database.empty())
        return found->database;
    return database_name_for(project);
}

base::Result<void> BackupService::load_from_backup(Job& job, const fs::path& zip, const BackupInfo& info,
                                                   const std::string& project, const fs::path& work,
                                                   LoadReached& reached)
{
    reached = LoadReached::nothing;
    job_update(job, [](Job& fields) { fields.database = "loading"; });
    job_step(job, "Loading the database from the backup…");
    DumpSplitter splitter;
    if (auto opened = splitter.open(work / "load.sql", work / "load-extras.sql", load_target_database(project));
        !opened)
        return opened;
    // The dump is streamed from the zip into the splitter block by block, so it is never held in
    // memory whole. The cancel flag is read at each block.
    auto streamed = unpack_zip_member(zip, info.database_file, [&](std::string_view block) -> base::Result<void> {
        if (job.cancel.load())
            return base::failed("cancelled");
        return splitter.feed(block);
    });
    if (streamed)
        streamed = splitter.finish();
    // A cancel comes back as a failed stream, so the flag and not the error's text decides what is
    // reported.
    if (!streamed)
        return base::failed(job.cancel.load() ? "cancelled" : streamed.error());
    const fs::path extras = splitter.wrote_extras() ? work / "load-extras.sql" : fs::path();
    // Set before the call, since a load that fails may already have changed tables. Each earlier
    // return leaves it at nothing, and a restore then knows that today's database needs no
    // reloading.
    reached = LoadReached::server;
    const auto loaded = hooks_->load_database(project, work / "load.sql", extras, job.cancel);
    if (!loaded)
        return job.cancel.load() ? base::failed("cancelled") : loaded.refusal();
    if (!loaded->empty())
        job_log(job, "Warning: " + *loaded);
    std::error_code ignored;
    fs::remove(work / "load.sql", ignored);
    fs::remove(work / "load-extras.sql", ignored);
    job_update(job, [](Job& fields) { fields.database = "loaded"; });
    return base::succeeded();
}

base::Result<void> BackupService::reload_saved_database(const std::string& project, const fs::path& kept,
                                                        const fs::path& work, const std::atomic<bool>& cancel)
{
    ZEPH_TRY(const auto has_extras,
             split_dump_file(kept, work / "back.sql", work / "back-extras.sql", load_target_database(project)));
    ZEPH_TRY_VOID(
        hooks_->load_database(project, work / "back.sql", has_extras ? work / "back-extras.sql" : fs::path(), cancel));
    return base::succeeded();
}

// Answers with one text for each thing that went wrong, and with none when all was written or
// there was no settings file. A failure in one file doesn't keep the other from being written.
std::vector<std::string> BackupService::write_database_settings(Job& job, const fs::path& folder,
                                                                const std::string& project)
{
    std::vector<std::string> problems;
    const fs::path env = folder / ".env";
    const fs::path wp_config = folder / "wp-config.php";
    const bool has_env = is_file_or_link_to_one(env);
    const bool has_wp_config = is_file_or_link_to_one(wp_config);
    if (!has_env && !has_wp_config)
        return problems;
    const auto login = hooks_->get_database_login(project);
    if (!login) {
        job_log(job, "The database settings weren't updated: " + login.error());
        problems.push_back("its database settings weren't updated (" + login.error() + ")");
        return problems;
    }
    // Handles one file: read, change in memory, write. When there is no text or change gives no
    // result, the file stays as it was and the problem names no cause; a failed write adds its
    // error.
    const auto rewrite = [&](const fs::path& file, const std::string& shown,
                             const std::function<std::optional<std::string>(const std::string&)>& change) {
        const auto text = read_file_limited(file, MaxSettingsFileBytes);
        const auto changed = text ? change(*text) : std::nullopt;
        std::string write_error;
        if (changed) {
            auto written = write_sensitive_file(file, *changed);
            if (written) {
                job_log(job, "Wrote the database lines into " + shown);
                return;
            }
            write_error = written.error();
        }
        const std::string why =
            changed ? shown + " couldn't be updated: " + write_error : shown + " couldn't be updated";
        job_log(job, why);
        problems.push_back(why);
    };
    if (has_env)
        rewrite(env, ".env", [&](const std::string& text) -> std::optional<std::string> {
            return set_env_values(text, env_database_values(read_env_database(folder), *login));
        });
    if (has_wp_config)
        rewrite(wp_config, "wp-config.php", [&](const std::string& text) { return update_wp_config(text, *login); });
    return problems;
}

}  // namespace zephrakon::service

#include "client/backup_job.h"

#include "base/encodings/json_members.h"
#include "client/reply_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {

using nlohmann::json;
namespace keys = core::protocol::keys;

namespace {

BackupJobKind read_job_kind(const json& job)
{
    const std::string kind = base::text_or_empty(job, keys::Kind);
    if (kind == "restore")
        return BackupJobKind::restore;
    if (kind == "create")
        return BackupJobKind::create;
    return BackupJobKind::backup;
}

DatabaseStep read_database_step(const json& job)
{
    const std::string step = base::text_or_empty(job, keys::Database);
    if (step == "saving")
        return DatabaseStep::saving;
    if (step == "saved")
        return DatabaseStep::saved;
    if (step == "loading")
        return DatabaseStep::loading;
    return DatabaseStep::none;
}

}  // namespace

BackupJob read_backup_job(const json& job)
{
    BackupJob read;
    read.state = read_job_state(job);
    read.kind = read_job_kind(job);
    read.backup = is_backup_job(job);
    read.database = read_database_step(job);
    read.cancellable = base::bool_member(job, keys::Cancellable).value_or(true);
    if (const json* log = base::array_member(job, keys::Log))
        for (const json& line : *log)
            read.log.push_back(line.is_string() ? line.get<std::string>() : std::string());
    read.total_files = base::uint64_member(job, keys::TotalFiles).value_or(0);
    read.files = base::uint64_member(job, keys::Files).value_or(0);
    read.step = base::text_or_empty(job, keys::Step);
    read.file = base::text_or_empty(job, keys::File);
    read.size = base::int64_member_wrapped(job, keys::Size).value_or(0);
    read.set_aside = present_text(job, keys::SetAside);
    read.saved_database = present_text(job, keys::SavedDatabase);
    read.error = present_text(job, keys::Error);
    return read;
}

}  // namespace zephrakon::client

#include "client/backup_replies.h"

#include "client/reply_members.h"
#include "core/encodings/json_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {

using nlohmann::json;
namespace keys = core::protocol::keys;

BackupInspection read_backup_inspection(const json& result)
{
    BackupInspection read;
    read.made_here = core::bool_member(result, keys::MadeHere).value_or(false);
    const json* left_out = core::array_member(result, keys::LeftOut);
    read.left_out = left_out != nullptr && !left_out->empty();
    read.has_database = core::bool_member(result, keys::Database).value_or(false);
    read.date = core::text_or_empty(result, keys::Date);
    return read;
}

ProjectFromBackup read_project_from_backup(const json& result)
{
    return ProjectFromBackup{core::text_or_empty(result, keys::Name), core::text_or_empty(result, keys::Folder)};
}

BackupJob read_backup_job(const json& job)
{
    BackupJob read;
    read.state = read_job_state(job);
    read.backup = is_backup_job(job);
    if (const json* log = core::array_member(job, keys::Log))
        for (const json& line : *log)
            read.log.push_back(line.is_string() ? line.get<std::string>() : std::string());
    read.total_files = core::uint64_member(job, keys::TotalFiles).value_or(0);
    read.files = core::uint64_member(job, keys::Files).value_or(0);
    read.step = core::text_or_empty(job, keys::Step);
    read.file = core::text_or_empty(job, keys::File);
    read.size = core::int64_member_wrapped(job, keys::Size).value_or(0);
    read.set_aside = present_text(job, keys::SetAside);
    read.saved_database = present_text(job, keys::SavedDatabase);
    read.error = present_text(job, keys::Error);
    return read;
}

}  // namespace zephrakon::client

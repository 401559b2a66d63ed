#include "client/backup_replies.h"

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

void read_plan_parts(const json& result, BackupPlan& plan)
{
    if (const json* folders = base::array_member(result, keys::Folders)) {
        for (const json& folder : *folders) {
            std::string name = base::text_or_empty(folder, keys::Name);
            if (!name.empty())
                plan.folders.push_back({std::move(name), base::uint64_member(folder, keys::Bytes).value_or(0)});
        }
    }
    if (const json* database = base::object_member(result, keys::Database)) {
        std::string name = base::text_or_empty(*database, keys::Name);
        if (!name.empty()) {
            plan.database = std::move(name);
            plan.database_bytes = base::uint64_member(*database, keys::Bytes).value_or(0);
        }
    }
}

}  // namespace

std::optional<BackupPlan> read_backup_plan(const json& result)
{
    BackupPlan plan;
    plan.name = base::text_or_empty(result, keys::Name);
    if (plan.name.empty())
        return std::nullopt;
    plan.bytes = base::uint64_member(result, keys::Bytes).value_or(0);
    plan.complete = base::bool_member(result, keys::Complete).value_or(true);
    plan.default_file = base::text_or_empty(result, keys::DefaultFile);
    read_plan_parts(result, plan);
    return plan;
}

BackupVersions read_backup_versions(const json& versions)
{
    return BackupVersions{base::text_or_empty(versions, keys::Php), base::text_or_empty(versions, keys::Database),
                          base::text_or_empty(versions, keys::Node), base::text_or_empty(versions, keys::Python)};
}

BackupInspection read_backup_inspection(const json& result)
{
    BackupInspection read;
    read.made_here = base::bool_member(result, keys::MadeHere).value_or(false);
    const json* left_out = base::array_member(result, keys::LeftOut);
    read.left_out = left_out != nullptr && !left_out->empty();
    read.has_database = base::bool_member(result, keys::Database).value_or(false);
    read.date = base::text_or_empty(result, keys::Date);
    return read;
}

ProjectFromBackup read_project_from_backup(const json& result)
{
    return ProjectFromBackup{base::text_or_empty(result, keys::Name), base::text_or_empty(result, keys::Folder)};
}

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

/*
 * Writes a backup job's record as one JSON object. The members every job answers are set together,
 * then the optional ones are added, so a missing key means that the job has no such value.
 */
#include "service/host/requests/backup_answers.h"

#include <string_view>
#include <utility>

#include "core/protocol/keys.h"

namespace zephrakon::service {

namespace keys = core::protocol::keys;

nlohmann::json backup_job_json(const BackupJobView& job)
{
    nlohmann::json status = {
        {keys::Id, job.id},
        {keys::Kind, job.kind},
        {keys::State, job.state},
        {keys::Step, job.step},
        {keys::Project, job.project},
        {keys::File, job.file},
        {keys::Files, job.files},
        {keys::TotalFiles, job.total_files},
        {keys::Database, job.database},
        {keys::Log, job.log},
        {keys::Cancellable, job.cancellable},
    };
    // Tests for presence, so a size of 0 is still sent.
    if (job.size)
        status[keys::Size] = *job.size;
    // Pairs each key with a pointer to the job's own text, which avoids copies and gives all four
    // the same rule: empty means left out.
    const std::pair<std::string_view, const std::string*> texts[] = {{keys::Folder, &job.folder},
                                                                     {keys::SavedDatabase, &job.saved_database},
                                                                     {keys::SetAside, &job.set_aside},
                                                                     {keys::Error, &job.error}};
    for (const auto& [key, text] : texts)
        if (!text->empty())
            status[key] = *text;
    return status;
}

}  // namespace zephrakon::service

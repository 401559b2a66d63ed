/*
 * Reads a job reply in two ways: as a record with its numbers, and as one line of progress text.
 * Each call reads the JSON anew through client::read_download_job and keeps nothing.
 */
#include "window/projects/download_job.h"

#include "client/download_job.h"
#include "client/job_state.h"
#include "core/numbers/progress_percent.h"
#include "window/shell/runtime_display_name.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

std::optional<DownloadJob> read_jobs_reply(const nlohmann::json& job)
{
    client::DownloadJobReply read = client::read_download_job(job);
    // A job without an id or a name gives none, while missing byte counts become 0.
    if (!read.id || read.name.empty())
        return std::nullopt;
    return DownloadJob{*read.id,
                       std::move(read.name),
                       read.version.empty() ? std::move(read.requested) : std::move(read.version),
                       std::move(read.state_word),
                       read.received.value_or(0),
                       read.total.value_or(0)};
}

std::string download_progress_text(const nlohmann::json& job, UiLanguage language)
{
    const client::DownloadJobReply read = client::read_download_job(job);
    // Ended jobs and the none state give an empty text.
    if (read.state == client::JobState::none || read.state == client::JobState::done ||
        read.state == client::JobState::failed || read.state == client::JobState::cancelled)
        return {};
    auto label = runtime_display_name(read.name);
    if (!read.version.empty())
        label += " " + read.version;
    if (read.state != client::JobState::downloading)
        return ui_text_format(language, UiTextId::main_installing, {label});
    std::string percent;
    // Without a total other than 0 there is no percentage, and the downloading text gets an empty
    // one in its place.
    if (read.received && read.total && *read.total != 0)
        percent = std::to_string(core::progress_percent(*read.received, *read.total)) + "%";
    return ui_text_format(language, UiTextId::main_downloading, {label, percent});
}

}  // namespace zephrakon::window

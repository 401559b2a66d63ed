/*
 * Carries one install job from the runtime list to its end: it picks an entry, stops early when
 * that entry is already installed, downloads it and passes the file to install_runtime. Before
 * each return it sets "done", "failed" or "cancelled", because the service counts a job in another
 * state as unfinished and refuses removals and cleanups meanwhile. Job fields that other threads
 * read are written under jobs_mutex_; the cancel flag is read without it.
 */
#include <algorithm>
#include <system_error>
#include <vector>

#include "core/encodings/text_paths.h"
#include "core/numbers/version.h"
#include "core/settings/data_folder.h"
#include "service/runtimes/file_download.h"
#include "service/runtimes/runtime_entries.h"
#include "service/runtimes/runtime_install.h"
#include "service/runtimes/runtime_service.h"

// The install job itself, on the job thread.
namespace zephrakon::service {
using namespace core;

namespace {

namespace fs = std::filesystem;

// A version that doesn't parse sorts as a default Version instead of failing the sort; run()
// parses it again and never chooses such an entry.
Version version_or_empty(const std::string& text)
{
    return parse_version(text).value_or(Version{});
}

// The entries of that name for this platform, then those for "any", newest first.
std::vector<RuntimeFile> candidates(const Manifest& manifest, const std::string& name, const std::string& platform)
{
    std::vector<RuntimeFile> entries = find_runtime_entries(manifest, name, platform);
    for (auto& entry : find_runtime_entries(manifest, name, "any"))
        entries.push_back(std::move(entry));
    // The sort must be stable: for equal versions the entry for this platform then stays ahead of
    // the one for "any".
    std::stable_sort(entries.begin(), entries.end(), [](const RuntimeFile& a, const RuntimeFile& b) {
        return compare_versions(version_or_empty(a.version), version_or_empty(b.version)) > 0;
    });
    return entries;
}

void remove_file(const fs::path& path)
{
    std::error_code ignored;
    fs::remove(path, ignored);
}

}  // namespace

void RuntimeService::run(Job& job)
{
    // Cancelling doesn't take a job out of the queue, so one cancelled while waiting ends here,
    // before the list is asked for.
    if (job.cancel.load()) {
        set_job_state(job, "cancelled", "cancelled");
        return;
    }
    set_job_state(job, "checking");
    auto list = manifest(false);
    if (!list) {
        set_job_state(job, "failed", list.error());
        return;
    }

    // start_job has already refused text that doesn't parse, so no value here means that no
    // version was asked for and the newest entry will do.
    const std::optional<Version> requested = job.requested.empty() ? std::nullopt : parse_version(job.requested);
    std::vector<std::string> seen;
    std::optional<RuntimeFile> chosen;
    for (auto& entry : candidates(list->manifest, job.name, options_.platform)) {
        if (!entry.variant.empty() && entry.variant != "nts")
            continue;
        seen.push_back(entry.version);
        if (chosen)
            continue;
        auto version = parse_version(entry.version);
        // Entries come newest first, so the first match is the newest one: a request for 8.5 takes
        // 8.5.12 from a list with 8.5.12, 8.5.3 and 8.4.20.
        if (version && (!requested || version_has_prefix(*requested, *version)))
            chosen = std::move(entry);
    }
    if (!chosen) {
        std::string message = "the runtime list has no " + job.name;
        if (!job.requested.empty())
            message += " " + job.requested;
        message += " for " + options_.platform;
        if (!seen.empty()) {
            message += " (it has";
            for (const auto& version : seen)
                message += " " + version;
            message += ")";
        }
        set_job_state(job, "failed", message);
        return;
    }
    {
        std::lock_guard lock(jobs_mutex_);
        job.version = chosen->version;
        job.total = chosen->size;
    }
    const std::string label = job.name + " " + chosen->version;
    if (find_installed_runtime(runtimes_folder(), *chosen)) {
        set_job_state(job, "done", label + " is already installed");
        return;
    }
    const std::string folder_name = runtime_folder_name(*chosen);
    if (folder_name.empty()) {
        set_job_state(job, "failed", "the runtime list names " + job.name + " in a way Zephrakon can't install");
        return;
    }

    set_job_state(job, "downloading");
    const fs::path target =
        DataFolder(options_.data_folder).downloads() / (chosen->name + "-" + folder_name + ".download");
    DownloadOptions download;
    download.cancel = &job.cancel;
    // Takes jobs_mutex_ for the count, so the download must run without that lock held.
    download.progress = [this, &job](const DownloadProgress& progress) {
        std::lock_guard lock(jobs_mutex_);
        job.received = progress.received;
        return !job.cancel.load();
    };
    const DownloadResult result = download_file(*transport_, *chosen, target, download);
    // Looked at before result.ok, so a cancelled download isn't reported as failed, and a cancel
    // that came just as the download finished still counts. Past this point the job no longer
    // looks at the flag.
    if (result.cancelled || job.cancel.load()) {
        remove_file(target);
        set_job_state(job, "cancelled", "cancelled");
        return;
    }
    if (!result.ok) {
        set_job_state(job, "failed", result.error);
        return;
    }

    set_job_state(job, "installing");
    const InstallResult install = install_runtime(*chosen, target, runtimes_folder());
    remove_file(target);
    if (install.ok)
        set_job_state(job, "done", label + " is installed in " + path_to_utf8(install.folder));
    else
        set_job_state(job, "failed", install.error);
}

}  // namespace zephrakon::service

/*
 * Takes a pass from reconnecting to publishing: it runs the commands, polls the service, follows
 * downloads and a new-project job, and copies what it learned into snapshot_. ThreadState holds
 * what must outlast a pass, such as the connection and the jobs, while Pass holds the findings of
 * this one. The refresh requests form a chain that stops at the first missing answer, so a set
 * pass.databases proves that projects, status and web were answered too. Comparing with the
 * replies last told lets a quiet pass end without waking the window. Requests are made without
 * holding mutex_, which guards snapshot_.
 */
#include <algorithm>

#include "client/cms_studio.h"
#include "client/create_job.h"
#include "client/download_job.h"
#include "client/job_state.h"
#include "client/project_entries.h"
#include "client/requests.h"
#include "client/web_front_status.h"
#include "client/web_settings_reply.h"
#include "core/desktop/desktop_entries.h"
#include "core/encodings/text_paths.h"
#include "window/projects/download_job.h"
#include "window/projects/log_entry.h"
#include "window/projects/runtime_info.h"
#include "window/projects/server_status.h"
#include "window/projects/shared_sites_info.h"
#include "window/projects/size_texts.h"
#include "window/shell/ui_text.h"
#include "window/worker/worker_state.h"

// One pass of the worker after its commands ran: the refresh chain, the downloads and the
// new-project job it follows, and the copy into the snapshot.
namespace zephrakon::window {

namespace {

// A null reply means not asked or not answered, while ok false means the service answered and
// refused. Code that must tell these apart tests the pointer first.
bool replied_ok(const Heard& reply)
{
    return reply && reply->ok;
}

// The pointer leads into the reply and is valid just as long as that reply is held.
const nlohmann::json* ok_result(const Heard& reply)
{
    return replied_ok(reply) ? &reply->result : nullptr;
}

bool same_reply(const Heard& now, const Heard& told)
{
    if (!now || now == told)
        return true;  // not asked this pass, or heard again unchanged
    // Reached when the pointers differ. The result is compared last, so a differing code or
    // message spares the comparison of the whole JSON.
    return told && now->ok == told->ok && now->code == told->code && now->message == told->message &&
        now->result == told->result;
}

// The window shows of the service's status only its memory, rounded to a tenth of a MB: the
// uptime and the exact byte count change every pass without changing a pixel.
std::optional<std::string> status_as_shown(const Heard& reply)
{
    // The outcomes have to compare as different: nothing for no reply, a "refused: " text for a
    // refusal, and the figure or an empty text for an accepted one. Readings that round to the
    // same tenth, such as 50.31 and 50.34, compare as equal.
    if (!reply)
        return std::nullopt;
    if (!reply->ok)
        return "refused: " + reply->code + " " + reply->message;
    auto memory = client::read_memory_bytes(reply->result);
    return memory ? memory_text(*memory) : std::string();
}

}  // namespace

bool ServiceWorker::ThreadState::same_but_status(const Pass& pass, bool busy, UiLanguage language) const
{
    // Anything the window still has to receive rules out a quiet pass: commands, jobs, download
    // results, a runtime list. So does a missing databases reply, because the window must then
    // learn that the service stopped answering.
    if (busy || !told || told->language != language || !downloads.empty() || create_job_id != 0 || !carried.empty() ||
        !pass.download_results.empty() || pass.download_finished || pass.runtime_list || pass.runtime_list_error ||
        !pass.databases)
        return false;
    return same_reply(pass.projects, told->projects) && same_reply(pass.web, told->web) &&
        same_reply(pass.databases, told->databases) && same_reply(pass.installed, told->installed) &&
        same_reply(pass.log, told->log) && same_reply(pass.shared, told->shared) &&
        same_reply(pass.updates, told->updates);
}

// When this is true, run_pass returns without taking the lock or notifying the window.
bool ServiceWorker::ThreadState::changed_nothing(const Pass& pass, bool busy, UiLanguage language) const
{
    return same_but_status(pass, busy, language) &&
        (!pass.status || status_as_shown(pass.status) == status_as_shown(told->status));
}

bool ServiceWorker::ThreadState::changed_only_memory(const Pass& pass, bool busy, UiLanguage language) const
{
    // A refused status shows as the lost connection would, so only a figure read in both counts.
    return same_but_status(pass, busy, language) && replied_ok(pass.status) && replied_ok(told->status) &&
        status_as_shown(pass.status) != status_as_shown(told->status);
}

void ServiceWorker::ThreadState::remember_told(const Pass& pass, UiLanguage language)
{
    // After a broken chain the record is dropped, so the next complete pass counts as new and is
    // copied in full.
    if (!connection || !pass.databases) {
        told.reset();
        return;
    }
    // Starts from the last record because some requests, such as the installed runtimes, are not
    // made in every pass. Their older replies stay, ready for comparison when they are next asked.
    ToldReplies next = told.value_or(ToldReplies{});
    for (auto [now, kept] : {std::pair{&pass.projects, &next.projects}, std::pair{&pass.status, &next.status},
                             std::pair{&pass.web, &next.web}, std::pair{&pass.databases, &next.databases},
                             std::pair{&pass.installed, &next.installed}, std::pair{&pass.log, &next.log},
                             std::pair{&pass.shared, &next.shared}, std::pair{&pass.updates, &next.updates}}) {
        if (*now)
            *kept = *now;
    }
    next.language = language;
    told = std::move(next);
}

void ServiceWorker::ThreadState::select(const std::string& project)
{
    current_project = project;
    // A new log, not yet loaded, keeps the last project's entries from appearing under this one.
    log = ProjectLog{project, false, {}};
    runtimes_stale = true;
    // The last project's answers would offer its editor for this one until the look-up runs.
    cms_looked_up = false;
    project_is_cms = false;
    cms_studio_found = false;
}

// Runs once for each selection, since select clears cms_looked_up. It needs an accepted project
// list; a refused or missing one leaves the look-up for a later pass.
void ServiceWorker::ThreadState::look_up_cms(const Heard& projects)
{
    if (!replied_ok(projects) || current_project.empty() || cms_looked_up)
        return;
    // Set before the entries are read, so a list that cannot be read is not tried again in every
    // pass.
    cms_looked_up = true;
    const auto entries = client::read_project_entries(projects->result);
    if (!entries)
        return;
    for (const client::ProjectEntry& entry : *entries) {
        if (entry.name != current_project)
            continue;
        const std::string& path = entry.path;
        // The text is checked first, so a path that is not valid UTF-8 is never converted and the
        // project counts as not being a CMS one. The search for the studio is likewise skipped for
        // other projects.
        project_is_cms = core::is_valid_utf8(path) && client::is_cms_project(core::utf8_to_path(path));
        cms_studio_found =
            project_is_cms && client::find_cms_studio(core::program_search_from_environment()).has_value();
    }
}

void ServiceWorker::run_pass(ThreadState& thread, std::vector<Command>& commands)
{
    if (!thread.connection && connect(thread)) {
        // After a new connection just the first run's interest in a download survives. One
        // labelled by both the main window and the first run keeps the latter label; one asked for
        // by the settings alone has none left and is dropped below.
        for (auto& download : thread.downloads)
            std::erase_if(download.labels, [](const auto& label) { return label.second != DownloadAsker::first_run; });
        // Read before the unlabelled downloads are erased: even a dropped one may have finished
        // meanwhile, so the installed runtimes have to be read again.
        bool had_downloads = !thread.downloads.empty();
        std::erase_if(thread.downloads, [](const TrackedDownload& download) { return download.labels.empty(); });
        if (had_downloads)
            thread.runtimes_stale = true;
        // The job is not followed over a new connection. It is shown as failed and ended, and its
        // id is cleared so that poll_create_job leaves it alone.
        if (thread.create_job_id != 0) {
            std::lock_guard lock(mutex_);
            snapshot_.create_job = CreateJob{thread.create_job_id, "failed", {}, {}, {}, lost_text(), true};
            thread.create_job_id = 0;
        }
    }
    if (!thread.connection)
        thread.told.reset();
    // A pass that runs commands or follows a job tells the window what came of them.
    const bool busy =
        !commands.empty() || !thread.downloads.empty() || thread.create_job_id != 0 || !thread.carried.empty();
    Pass pass;
    // These are the failures track_downloads set aside in the last pass. The moved-from vector is
    // cleared explicitly, because a move does not promise to leave it empty.
    pass.download_results = std::move(thread.carried);
    thread.carried.clear();
    for (auto& command : commands) {
        if (runs_in_pass(command.kind)) {
            run_command(thread, pass, command);
            pass.done_requests.push_back(command.id);
        }
        // A password sent (root's new one) goes from the queue's copy as soon as it has been used.
        if (carries_secret(command.request.method))
            wipe_json_texts(command.request.params);
    }
    // The refresh comes after the commands so that it sees their effects, and before the downloads
    // because after_downloads replaces some of its replies.
    refresh_state(thread, pass);
    track_downloads(thread, pass);
    after_downloads(thread, pass);
    // Both the commands and after_downloads can want the list, so it is fetched after them, once,
    // and not at all if run_list_runtimes already brought it.
    if (pass.runtime_list_wanted && thread.connection && !pass.runtime_list)
        request_runtime_list(thread, pass);
    poll_create_job(thread, pass);
    const auto language = static_cast<UiLanguage>(language_.load());
    if (thread.changed_nothing(pass, busy, language))
        return;
    // Has to be worked out before remember_told, which overwrites the status it is compared with.
    const bool memory_only = thread.changed_only_memory(pass, busy, language);
    thread.remember_told(pass, language);
    if (memory_only) {
        copy_memory_line(pass);
        return;
    }
    thread.look_up_cms(pass.projects);
    if (replied_ok(pass.log) && thread.log.project == thread.current_project) {
        thread.log.loaded = true;
        thread.log.entries = read_request_log(pass.log->result, local_time_of_day);
    }
    copy_into_snapshot(thread, pass);
}

void ServiceWorker::request_runtime_list(ThreadState& thread, Pass& pass)
{
    if (!thread.connection) {
        pass.runtime_list_error = lost_text();
        return;
    }
    auto reply = thread.call(client::requests::cached_runtimes_list());
    if (!reply) {
        pass.runtime_list_error = lost_text();
    } else if (!reply->ok) {
        pass.runtime_list_error = reply->message;
    } else {
        pass.runtime_list = std::move(reply->result);
        // An empty error goes with a list; copy_into_snapshot looks at the list first and clears
        // the shown error itself.
        pass.runtime_list_error = std::string();
    }
}

void ServiceWorker::refresh_state(ThreadState& thread, Pass& pass)
{
    if (!thread.connection)
        return;
    // Each request is made just when the one before it was answered, so a dead connection costs
    // one failed call and not eight. A refusal counts as an answer and lets the chain go on.
    pass.projects = thread.poll(RefreshSlot::projects, client::requests::projects_list());
    if (pass.projects)
        pass.status = thread.poll(RefreshSlot::status, client::requests::status());
    if (pass.status)
        pass.web = thread.poll(RefreshSlot::web, client::requests::web_status());
    if (pass.web)
        pass.databases = thread.poll(RefreshSlot::databases, client::requests::databases_list());
    if (pass.databases) {
        // The installed runtimes are read when something marked them stale and otherwise in passes
        // 0, 5, 10 and so on.
        if (thread.runtimes_stale || thread.pass_count % 5 == 0) {
            pass.installed = thread.poll(RefreshSlot::installed, client::requests::installed_runtimes_list());
            // Stays stale when no answer came, so the next complete pass asks again without
            // waiting for its turn.
            thread.runtimes_stale = !pass.installed;
        }
        // The connection is tested again because the poll above may just have dropped it.
        if (!thread.current_project.empty() && thread.connection)
            pass.log = thread.poll(RefreshSlot::log, client::requests::project_log(thread.current_project, 60));
        if (thread.connection)
            pass.shared = thread.poll(RefreshSlot::shared, client::requests::shared_settings_without_folders());
    }
    if (pass.shared)
        pass.updates = thread.poll(RefreshSlot::updates, client::requests::updates_status());
    // A gap in any of these three replies ends the connection, and the next pass starts by
    // connecting anew.
    if (!pass.databases || !pass.shared || !pass.updates)
        thread.connection.reset();
    ++thread.pass_count;
}

void ServiceWorker::track_downloads(ThreadState& thread, Pass& pass)
{
    auto language = static_cast<UiLanguage>(language_.load());
    std::vector<TrackedDownload> kept;
    std::size_t at = 0;
    // Stops at the first missing answer. With three downloads and no answer for the second, the
    // first is settled and the other two are kept unchanged by the loop at the end.
    for (; at < thread.downloads.size() && thread.connection; ++at) {
        auto& download = thread.downloads[at];
        auto reply = thread.call(client::requests::runtime_job(download.id));
        if (!reply)
            break;
        const auto asked_by = [&](DownloadAsker asker) {
            return std::any_of(download.labels.begin(), download.labels.end(),
                               [&](const auto& label) { return label.second == asker; });
        };
        bool first_run = asked_by(DownloadAsker::first_run);
        const client::DownloadJobReply job = client::read_download_job(reply->result);
        // The name is compared as well as the id, because the same job number can stand for
        // another runtime once the service has started counting again.
        bool matches = reply->ok && reply->result.is_object() && job.name == download.name;
        if (!matches) {
            thread.runtimes_stale = true;
            auto message = reply->ok ? std::string("the service no longer knows this download") : reply->message;
            // Goes to carried, not to this pass's results, so it is delivered by the next pass; a
            // non-empty carried makes that pass busy.
            if (first_run)
                thread.carried.push_back({download.name, "failed", message});
            continue;
        }
        const client::JobState state = job.state;
        if (state == client::JobState::done) {
            // A finished download is not kept. The flag makes after_downloads reload the web front
            // and read again what the new runtime changes.
            pass.download_finished = true;
            thread.runtimes_stale = true;
            continue;
        }
        if (state == client::JobState::failed || state == client::JobState::cancelled) {
            if (first_run)
                pass.download_results.push_back({job.name, job.state_word, job.message});
            const bool by_window = asked_by(DownloadAsker::main_window);
            // A cancelled download gives no error text, though the first run still gets its
            // record. If both the main window and the settings asked, the text goes to the main
            // window's error.
            if (state == client::JobState::failed && (by_window || asked_by(DownloadAsker::settings))) {
                const bool settings_only = !by_window;
                auto text = ui_text_format(language, UiTextId::couldnt_download, {download.display, job.message});
                (settings_only ? pass.settings_error : pass.error) = std::move(text);
            }
            continue;
        }
        if (auto read = read_jobs_reply(reply->result))
            pass.downloads.push_back(std::move(*read));
        auto text = download_progress_text(reply->result, language);
        // A job without any progress to show yet still gets a line, so its label is not left
        // blank.
        if (text.empty())
            text = ui_text_format(language, UiTextId::main_installing, {download.display});
        for (const auto& label : download.labels)
            pass.download_texts.emplace(label.first, text);
        kept.push_back(std::move(download));
    }
    for (; at < thread.downloads.size(); ++at)
        kept.push_back(std::move(thread.downloads[at]));
    thread.downloads = std::move(kept);
}

void ServiceWorker::after_downloads(ThreadState& thread, Pass& pass)
{
    if (!pass.download_finished)
        return;
    if (thread.settings_open)
        pass.runtime_list_wanted = true;
    // The replies of refresh_state were read before the download was known to be finished. After
    // the web reload they are asked for again, and an earlier reply stays where the new request
    // brings nothing.
    if (!thread.connection)
        return;
    (void)thread.call(client::requests::web_reload());
    auto installed = thread.poll(RefreshSlot::installed, client::requests::installed_runtimes_list());
    // A refusal does not replace the earlier reply, and the stale mark stays for the next pass.
    if (replied_ok(installed)) {
        pass.installed = std::move(installed);
        thread.runtimes_stale = false;
    }
    if (auto projects = thread.poll(RefreshSlot::projects, client::requests::projects_list()))
        pass.projects = std::move(projects);
    if (pass.shared) {
        if (auto shared = thread.poll(RefreshSlot::shared, client::requests::shared_settings_without_folders()))
            pass.shared = std::move(shared);
    }
}

void ServiceWorker::poll_create_job(ThreadState& thread, Pass& pass)
{
    if (!thread.connection || thread.create_job_id == 0)
        return;
    auto reply = thread.call(client::requests::create_job(thread.create_job_id));
    // The id is kept here. The call has dropped the connection, and once run_pass connects again
    // it marks the job as failed.
    if (!reply)
        return;
    CreateJob job;
    job.id = thread.create_job_id;
    if (reply->ok && reply->result.is_object()) {
        client::CreateJobReply read = client::read_create_job(reply->result);
        job.state = std::move(read.state_word);
        job.step = std::move(read.step);
        job.project = std::move(read.project);
        job.error = std::move(read.error);
        job.log = std::move(read.log);
        // Any state but running ends the job. The project list is read again because refresh_state
        // fetched it before the end was known.
        if (read.state != client::JobState::running) {
            thread.create_job_id = 0;
            job.ended = true;
            thread.runtimes_stale = true;
            if (auto projects = thread.poll(RefreshSlot::projects, client::requests::projects_list()))
                pass.projects = std::move(projects);
        }
    } else {
        // A refused or unreadable answer ends the job too; with the id still set it would be
        // polled again in every pass.
        job.state = "failed";
        job.error = reply->ok ? "the service's answer was unreadable" : reply->message;
        thread.create_job_id = 0;
        job.ended = true;
    }
    pass.create_update = std::move(job);
}

void ServiceWorker::copy_memory_line(const Pass& pass)
{
    // The line is built before the lock is taken, so the window is held up just for the move.
    std::string line = memory_line(ok_result(pass.status), static_cast<UiLanguage>(language_.load()));
    std::lock_guard lock(mutex_);
    snapshot_.servers.memory_line = std::move(line);
    notify_window_of_memory();
}

void ServiceWorker::copy_into_snapshot(ThreadState& thread, Pass& pass)
{
    auto language = static_cast<UiLanguage>(language_.load());
    // Everything is read before the lock; only moves happen under it.
    std::optional<std::vector<ProjectInfo>> projects;
    ServerStatus servers;
    if (pass.databases) {
        // A refused project list becomes an empty one, so the servers can still be read and
        // projects has a value wherever pass.databases is set, which the move under the lock
        // relies on.
        projects = replied_ok(pass.projects) ? read_projects_list(pass.projects->result, language)
                                             : std::vector<ProjectInfo>{};
        servers = read_servers_reply(*projects, ok_result(pass.status), ok_result(pass.web), language);
    }
    std::lock_guard lock(mutex_);
    auto& snapshot = snapshot_;
    // Ids are added to those already there and not put in their place, because the window may not
    // have taken the earlier ones yet. The result records below are added the same way.
    snapshot.done_requests.insert(snapshot.done_requests.end(), pass.done_requests.begin(), pass.done_requests.end());
    // An empty text means that this pass had no failure; it must not clear an error that is still
    // on show.
    if (!pass.error.empty())
        snapshot.error = std::move(pass.error);
    if (!pass.env_text.empty()) {
        wipe_text(snapshot.env_lines);
        snapshot.env_lines = std::move(pass.env_text);
    }
    // A selection the window has not yet taken is left alone, so the earlier one wins.
    if (!pass.project_to_select.empty() && snapshot.project_to_select.empty())
        snapshot.project_to_select = std::move(pass.project_to_select);
    snapshot.log = thread.log;
    snapshot.project_is_cms = thread.project_is_cms;
    snapshot.cms_studio_found = thread.cms_studio_found;
    // Replaced even when empty, which is how the text of a finished download disappears.
    snapshot.download_texts = std::move(pass.download_texts);
    snapshot.downloads = std::move(pass.downloads);
    if (!pass.settings_error.empty())
        snapshot.settings_error = std::move(pass.settings_error);
    // A new list clears the error and an error clears the list. If the pass brought neither, both
    // stay as they were.
    if (pass.runtime_list) {
        snapshot.runtime_list = std::move(pass.runtime_list);
        snapshot.runtime_list_error.clear();
    } else if (pass.runtime_list_error) {
        snapshot.runtime_list.reset();
        snapshot.runtime_list_error = std::move(*pass.runtime_list_error);
    }
    for (auto& result : pass.request_results)
        snapshot.request_results.push_back(std::move(result));
    for (auto& result : pass.web_results)
        snapshot.web_results.push_back(std::move(result));
    for (auto& result : pass.method_results)
        snapshot.method_results.push_back(std::move(result));
    for (auto& result : pass.download_results)
        snapshot.download_results.push_back(std::move(result));
    // The four fields change together, so the request id always belongs to the path or error
    // beside it.
    if (pass.ini_path || pass.ini_error) {
        snapshot.ini_path = pass.ini_path.value_or("");
        snapshot.ini_error = pass.ini_error.value_or("");
        snapshot.ini_final = pass.ini_final;
        snapshot.ini_request = pass.ini_request;
    }
    if (pass.template_defaults) {
        snapshot.template_defaults = std::move(*pass.template_defaults);
        snapshot.template_defaults_loaded = true;
    }
    if (pass.create_update)
        snapshot.create_job = std::move(*pass.create_update);
    if (pass.databases) {
        snapshot.state = ConnectionState::connected;
        snapshot.message = replied_ok(pass.projects) || !pass.projects ? std::string() : pass.projects->message;
        snapshot.projects_ok = replied_ok(pass.projects);
        snapshot.projects = std::move(*projects);
        snapshot.projects_dir = snapshot.projects_ok ? client::read_projects_dir(pass.projects->result) : "";
        snapshot.servers = std::move(servers);
        snapshot.databases = replied_ok(pass.databases) ? pass.databases->result : nlohmann::json(nullptr);
        snapshot.shared = replied_ok(pass.shared) ? read_shared_reply(pass.shared->result) : SharedSitesInfo{};
        snapshot.update =
            replied_ok(pass.updates) ? client::read_update_status(pass.updates->result) : client::UpdateStatus{};
        // Not asked in every pass, so without an accepted reply the runtimes shown before stay.
        if (replied_ok(pass.installed)) {
            snapshot.installed_runtimes = read_installed_runtimes(pass.installed->result);
            snapshot.installed_runtimes_loaded = true;
        }
    } else if (snapshot.state == ConnectionState::connected) {
        // Just a connected state turns into not_answering. The projects and servers last read stay
        // in the snapshot.
        snapshot.state = ConnectionState::not_answering;
    }
    notify_window();
}

}  // namespace zephrakon::window

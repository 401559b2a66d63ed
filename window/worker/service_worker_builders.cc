/*
 * Turns a call from the window into a Command and hands it to push_command, so the service is
 * asked later, when run_pass reaches that command. A command carries its operands in generic
 * fields (text, text2, flag, value, pairs, request), and the run_ method for its kind must read
 * the same fields that were filled here. The RequestId some calls return lets the caller match a
 * later result to its question. A slow request given to send and a refreshing load_runtime_list
 * take another path than the queue. Where a call also changes snapshot_, it does so under mutex_
 * and before queueing.
 */
#include <thread>

#include "core/ipc/channel_name.h"
#include "window/worker/service_worker.h"

namespace zephrakon::window {

namespace {

// The texts are owned copies, because the string views the builders receive may be gone by the
// time the worker runs the command. A kind that needs just text2 passes {} for the first text, as
// php_ini_files does.
Command make(CommandKind kind, std::string text = {}, std::string text2 = {})
{
    Command command;
    command.kind = kind;
    command.text = std::move(text);
    command.text2 = std::move(text2);
    return command;
}

}  // namespace

// A refusal does not show in the returned id; it surfaces later as the pass's error text, worded
// with this name.
RequestId ServiceWorker::set_project_on(std::string_view name, bool on)
{
    auto command = make(CommandKind::set_project_on, std::string(name));
    command.flag = on;
    return push_command(std::move(command));
}

RequestId ServiceWorker::set_keep_running(std::string_view name, bool keep)
{
    auto command = make(CommandKind::set_keep_running, std::string(name));
    command.flag = keep;
    return push_command(std::move(command));
}

// A missing value is sent as JSON null, which is not the same as an empty string.
RequestId ServiceWorker::use_version(std::string_view name, std::string_view key, std::optional<std::string> value)
{
    auto command = make(CommandKind::use_version, std::string(name), std::string(key));
    command.value = std::move(value);
    return push_command(std::move(command));
}

void ServiceWorker::database_login(std::string_view name)
{
    push_command(make(CommandKind::database_login, std::string(name)));
}

void ServiceWorker::add_folder(std::string_view folder)
{
    push_command(make(CommandKind::add_folder, std::string(folder)));
}

// The label keys the progress text and the asker decides where a failure is shown. A pair with an
// empty version, such as {"php", ""}, is sent without a version.
RequestId ServiceWorker::install_runtimes(DownloadAsker asker, std::string_view label,
                                          std::vector<std::pair<std::string, std::string>> pairs)
{
    auto command = make(CommandKind::install_runtimes, std::string(label));
    command.pairs = std::move(pairs);
    command.asker = asker;
    return push_command(std::move(command));
}

RequestId ServiceWorker::set_shared(client::Request change)
{
    auto command = make(CommandKind::set_shared);
    command.request = client::requests::without_folder_listing(std::move(change));
    return push_command(std::move(command));
}

void ServiceWorker::shared_login()
{
    push_command(make(CommandKind::shared_login));
}

void ServiceWorker::list_templates()
{
    {
        // Cleared before the command is queued: done afterwards, it could erase the answer of a
        // pass that had already run.
        std::lock_guard lock(mutex_);
        snapshot_.templates_loaded = false;
        snapshot_.templates_error.clear();
    }
    push_command(make(CommandKind::list_templates));
}

void ServiceWorker::create_project(std::string_view template_id, std::string_view name, std::string_view parent,
                                   const std::map<std::string, std::optional<std::string>>& versions)
{
    auto command = make(CommandKind::create_project, std::string(name));
    command.request = client::requests::project_create(template_id, name, parent, versions);
    {
        // A fresh job replaces the last one's outcome, and again before queueing, so that it
        // cannot overwrite the state run_create_project stores.
        std::lock_guard lock(mutex_);
        snapshot_.create_job = CreateJob{};
    }
    push_command(std::move(command));
}

void ServiceWorker::load_runtime_list(bool refresh)
{
    if (refresh)
        start_runtime_refresh();
    else
        push_command(make(CommandKind::load_runtime_list));
}

// The worker remembers the flag between passes; while it is set, a removed runtime, a new default
// or a finished download makes it read the runtime list again.
void ServiceWorker::set_settings_open(bool open)
{
    auto command = make(CommandKind::set_settings_open);
    command.flag = open;
    push_command(std::move(command));
}

RequestId ServiceWorker::remove_runtime(std::string_view name, std::string_view version)
{
    return push_command(make(CommandKind::remove_runtime, std::string(name), std::string(version)));
}

RequestId ServiceWorker::set_default_runtime(std::string_view name, std::optional<std::string> series)
{
    auto command = make(CommandKind::set_default_runtime, std::string(name));
    command.value = std::move(series);
    return push_command(std::move(command));
}

// The reply is not read. The cancelled state is noticed when track_downloads next polls the job.
void ServiceWorker::cancel_job(std::int64_t job_id)
{
    auto command = make(CommandKind::cancel_job);
    command.request = client::requests::runtime_job_cancel(job_id);
    push_command(std::move(command));
}

RequestId ServiceWorker::get_php(std::string_view series, std::string_view label)
{
    auto command = make(CommandKind::get_php, std::string(label));
    command.request = client::requests::php_series(series);
    return push_command(std::move(command));
}

RequestId ServiceWorker::set_php(nlohmann::json params)
{
    auto command = make(CommandKind::set_php, "_settings");
    command.request = client::requests::php_series_change(params);
    return push_command(std::move(command));
}

RequestId ServiceWorker::php_ini_files(std::string_view series, bool final_ini)
{
    auto command = make(CommandKind::php_ini_files, {}, std::string(series));
    command.flag = final_ini;
    return push_command(std::move(command));
}

RequestId ServiceWorker::set_project_php(std::string_view name, nlohmann::json params)
{
    auto command = make(CommandKind::set_project_php, std::string(name));
    command.request = client::requests::project_php(params);
    return push_command(std::move(command));
}

RequestId ServiceWorker::web_settings(std::string_view name, nlohmann::json params)
{
    auto command = make(CommandKind::web_settings, {}, std::string(name));
    // Just "set" uses the params. "reload" and "first-run-reload" fall to the plain read on
    // purpose, since run_web_settings sends the reload itself before this request.
    if (name == "set")
        command.request = client::requests::web_settings_change(params);
    else if (name == "ca" || name == "first-run-ca")
        command.request = client::requests::ensure_certificate_authority();
    else
        command.request = client::requests::web_settings();
    return push_command(std::move(command));
}

RequestId ServiceWorker::send(client::Request request, Repeat repeat)
{
    // A slow request gets its own thread instead of holding up the pass. Its id comes from
    // last_request_ under the lock, and 0 tells the caller that request_thread did not take it.
    if (request.pace == client::Pace::slow) {
        RequestId id = 0;
        {
            std::lock_guard lock(mutex_);
            id = ++last_request_;
        }
        return request_thread(std::move(request), repeat, id) ? id : 0;
    }
    auto command = make(CommandKind::send);
    command.request = std::move(request);
    return push_command(std::move(command));
}

void ServiceWorker::list_runtimes()
{
    {
        std::lock_guard lock(mutex_);
        snapshot_.template_defaults_loaded = false;
    }
    push_command(make(CommandKind::list_runtimes));
}

void ServiceWorker::check_update()
{
    auto command = make(CommandKind::check_update);
    command.request = client::requests::updates_check();
    {
        std::lock_guard lock(mutex_);
        auto& update = snapshot_.update;
        // Shows the check at once, but just over an available update that is not downloading; a
        // running download keeps its state on show.
        if (update.state != client::UpdateState::none && update.state != client::UpdateState::downloading &&
            update.available) {
            update.state = client::UpdateState::checking;
            notify_window();
        }
    }
    push_command(std::move(command));
}

void ServiceWorker::cancel_update()
{
    auto command = make(CommandKind::cancel_update);
    command.request = client::requests::updates_cancel();
    push_command(std::move(command));
}

void ServiceWorker::select_project(std::string_view name)
{
    push_command(make(CommandKind::select_project, std::string(name)));
}

void ServiceWorker::start_service()
{
    push_command(make(CommandKind::start_service));
}

// run_command has no case for this kind, yet any command in a pass's list makes the pass busy, so
// the window is notified even if no reply changed.
void ServiceWorker::refresh()
{
    push_command(make(CommandKind::refresh));
}

void ServiceWorker::stop_service()
{
    push_command(make(CommandKind::stop_service));
}

}  // namespace zephrakon::window

/*
 * Carries out the commands of a pass and files their outcomes in the Pass, which
 * copy_into_snapshot later hands to the window. run_command picks the method for a command's kind;
 * that method sends its requests through ThreadState::call and stores a result or a reason worded
 * for the user. The template list and the start of a new project are written straight into
 * snapshot_ under mutex_ instead. A lost connection shows up as an empty reply, not as an
 * exception: call then drops the connection, and further calls return empty at once until run_pass
 * connects again.
 */
#include <algorithm>

#include "client/env_lines.h"
#include "client/job_state.h"
#include "client/php_replies.h"
#include "client/project_entries.h"
#include "client/requests.h"
#include "client/runtime_replies.h"
#include "client/shared_sites.h"
#include "client/template_entries.h"
#include "core/encodings/text_direction.h"
#include "core/mariadb/env_lines.h"
#include "platform/random/random.h"
#include "window/projects/env_lines.h"
#include "window/shell/runtime_display_name.h"
#include "window/shell/ui_text.h"
#include "window/worker/worker_state.h"

// Running each queued command of a pass: the requests it sends and where its outcome lands.
namespace zephrakon::window {

// Empty means that no answer came. A refusal is still a reply, with ok false and a message, and
// leaves the connection open.
std::optional<client::Response> ServiceWorker::ThreadState::call(const client::Request& request)
{
    if (!connection)
        return std::nullopt;
    auto reply = connection->call(request);
    if (!reply)
        connection.reset();
    return reply;
}

// Works like call, but gives call_kept the place where this slot's last answer is held, so an
// unchanged answer can come back as the same pointer, which same_reply tests first. Each kind of
// refresh request needs a slot of its own.
Heard ServiceWorker::ThreadState::poll(RefreshSlot slot, const client::Request& request)
{
    if (!connection)
        return nullptr;
    auto reply = connection->call_kept(request, kept[static_cast<std::size_t>(slot)]);
    if (!reply)
        connection.reset();
    return reply;
}

void wipe_text(std::string& text)
{
    // The bytes are overwritten before clear, because clear just sets the length to zero and
    // leaves the old characters in the buffer.
    if (!text.empty())
        platform::wipe(text.data(), text.size());
    text.clear();
}

// Goes down through arrays and objects and empties string values in place; keys, numbers and the
// structure stay. For example {"user":"a","port":3306} becomes {"user":"","port":3306}.
void wipe_json_texts(nlohmann::json& value)
{
    if (value.is_string()) {
        wipe_text(value.get_ref<std::string&>());
    } else if (value.is_structured()) {
        for (auto& element : value)
            wipe_json_texts(element);
    }
}

// Gives the last part of a path for use in messages: "/srv/shop" gives "shop". With a trailing
// separator, as in "/srv/shop/", the last part is empty and the whole path is used, so the subject
// is empty just for an empty folder.
std::string folder_subject(std::string_view folder)
{
    auto cut = folder.find_last_of("/\\");
    auto last = cut == std::string_view::npos ? folder : folder.substr(cut + 1);
    return std::string(last.empty() ? folder : last);
}

namespace {

// A failure text of a change: the subject isolated and the reason kept left to right in a
// right-to-left language; the lost-connection text goes in bare.
std::string failure_text(UiLanguage language, UiTextId id, std::string_view subject, std::string_view reason,
                         std::string_view lost)
{
    std::string shown_subject(subject);
    std::string shown_reason(reason);
    if (is_rtl(language)) {
        shown_subject = core::isolate_direction(subject);
        if (reason != lost)
            shown_reason = core::force_ltr(reason);
    }
    // The arguments are views into the two local strings, which therefore have to live until
    // fill_template has returned.
    std::string_view arguments[] = {shown_subject, shown_reason};
    return fill_template(ui_text(language, id), ArgumentMarks::none, arguments);
}

// The reason of a failed request: the service's message, or the lost-connection text.
std::string reason_of(const std::optional<client::Response>& reply, std::string_view lost)
{
    return reply ? reply->message : std::string(lost);
}

// The shared sites' login as .env lines in ZephCMS's key style; each copy of the password is
// wiped once it is no longer needed.
std::string shared_env_lines(const nlohmann::json& result)
{
    client::SharedLogin read = client::read_shared_login(result);
    core::DatabaseLogin login;
    // A port outside 0 to 65535 becomes 0. The bare cast would wrap it into a plausible but wrong
    // port, for example 70000 into 4464.
    login.port = read.port >= 0 && read.port <= 65535 ? static_cast<std::uint16_t>(read.port) : 0;
    login.database = std::move(read.database);
    login.user = std::move(read.user);
    login.password = std::move(read.password);
    wipe_text(read.password);
    auto pairs = core::env_database_values(false, login);
    wipe_text(login.password);
    auto text = client::env_pair_lines(pairs);
    // The pairs hold a copy of the password too, so their values are wiped once the text is built.
    // The returned text still contains it; run_login and copy_into_snapshot wipe the old text
    // before they replace it.
    for (auto& pair : pairs)
        wipe_text(pair.second);
    return text;
}

// The job a request started; none when the reply names none (the service counts its jobs from 1).
std::optional<std::int64_t> started_job(const client::Response& reply)
{
    // None can mean a refusal or an accepted reply without a usable id, so callers look at ok
    // again to word the reason. An id of 0 must not get through, because create_job_id uses 0 for
    // "no job followed".
    auto id = reply.ok ? client::read_started_job(reply.result) : std::nullopt;
    return id && *id > 0 ? id : std::nullopt;
}

// Fills a result record's outcome from a reply.
template <typename Record>
void record_outcome(Record& record, std::optional<client::Response>& reply, std::string_view lost)
{
    // Sets either the result or the error. The result is moved out, so a caller must not read it
    // from the reply afterwards.
    if (reply && reply->ok)
        record.result = std::move(reply->result);
    else
        record.error = reason_of(reply, lost);
}

}  // namespace

void ServiceWorker::run_command(ThreadState& thread, Pass& pass, const Command& command)
{
    // Language and lost-connection text are read once per command, so that one message is not put
    // together from two languages if the setting changes meanwhile.
    Wording wording{static_cast<UiLanguage>(language_.load()), lost_text()};
    switch (command.kind) {
    case CommandKind::set_project_on:
    case CommandKind::set_keep_running:
    case CommandKind::use_version:
        run_project_setting(thread, pass, command, wording);
        break;
    case CommandKind::database_login:
    case CommandKind::shared_login:
        run_login(thread, pass, command, wording);
        break;
    case CommandKind::add_folder:
        run_add_folder(thread, pass, command, wording);
        break;
    case CommandKind::install_runtimes:
        install(thread, pass, command);
        break;
    case CommandKind::set_shared:
        run_set_shared(thread, pass, command, wording);
        break;
    case CommandKind::list_templates:
        run_list_templates(thread, wording);
        break;
    case CommandKind::create_project:
        run_create_project(thread, command, wording);
        break;
    case CommandKind::load_runtime_list:
        request_runtime_list(thread, pass);
        break;
    case CommandKind::set_settings_open:
        // Sends nothing. The flag stays in the thread state for the commands and passes that
        // follow.
        thread.settings_open = command.flag;
        break;
    case CommandKind::remove_runtime:
        run_remove_runtime(thread, pass, command, wording);
        break;
    case CommandKind::set_default_runtime:
        run_set_default_runtime(thread, pass, command, wording);
        break;
    case CommandKind::cancel_job:
    case CommandKind::check_update:
    case CommandKind::cancel_update:
        run_unread_request(thread, command);
        break;
    case CommandKind::get_php:
    case CommandKind::set_php:
    case CommandKind::set_project_php:
        run_php(thread, pass, command, wording);
        break;
    case CommandKind::php_ini_files:
        run_php_ini_files(thread, pass, command, wording);
        break;
    case CommandKind::web_settings:
        run_web_settings(thread, pass, command, wording);
        break;
    case CommandKind::send:
        run_send(thread, pass, command, wording);
        break;
    case CommandKind::list_runtimes:
        run_list_runtimes(thread, pass);
        break;
    default:
        break;
    }
}

// Sends one change and says whether the service accepted it. A failure replaces the text in
// pass.error, so of several failures in a pass the window gets the last; the commands after it
// still run.
bool ServiceWorker::change(ThreadState& thread, Pass& pass, const Wording& wording, const client::Request& request,
                           std::string_view subject)
{
    auto reply = thread.call(request);
    if (reply && reply->ok)
        return true;
    pass.error = failure_text(wording.language, UiTextId::main_couldnt_change, subject, reason_of(reply, wording.lost),
                              wording.lost);
    return false;
}

void ServiceWorker::run_project_setting(ThreadState& thread, Pass& pass, const Command& command, const Wording& wording)
{
    switch (command.kind) {
    case CommandKind::set_project_on:
        change(thread, pass, wording, client::requests::project_on(command.text, command.flag), command.text);
        break;
    case CommandKind::set_keep_running:
        change(thread, pass, wording, client::requests::project_keep_running(command.text, command.flag), command.text);
        break;
    // run_command sends just three kinds here, so this branch is use_version.
    default: {
        nlohmann::json value = command.value ? nlohmann::json(*command.value) : nlohmann::json(nullptr);
        // Marking the runtimes stale makes refresh_state read the installed ones in this same pass
        // instead of waiting for its every-fifth-pass turn. A refused change leaves them as they
        // are.
        if (change(thread, pass, wording, client::requests::project_use(command.text, command.text2, value),
                   command.text))
            thread.runtimes_stale = true;
        break;
    }
    }
}

// A login's answer becomes the pass's .env text; the reply, which holds a password, is wiped.
void ServiceWorker::run_login(ThreadState& thread, Pass& pass, const Command& command, const Wording& wording)
{
    bool shared = command.kind == CommandKind::shared_login;
    auto reply = shared ? thread.call(client::requests::shared_login())
                        : thread.call(client::requests::database_login(command.text));
    std::string subject = shared ? std::string(ui_text(wording.language, UiTextId::shared_shared_sites)) : command.text;
    if (reply && reply->ok) {
        // Two logins can run in one pass; the first one's text holds a password and is wiped
        // before the second replaces it.
        wipe_text(pass.env_text);
        pass.env_text = shared ? shared_env_lines(reply->result) : read_env_lines(reply->result);
    } else {
        pass.error = failure_text(wording.language, UiTextId::main_couldnt_change, subject,
                                  reason_of(reply, wording.lost), wording.lost);
    }
    // Has to come last, since the branches above still read the reply. A refused reply is wiped as
    // well.
    if (reply)
        wipe_json_texts(reply->result);
}

// Adds the folder and then switches the new project on, which takes two requests. The second needs
// the name the service gave the project, so a reply without a name ends the command with an error.
void ServiceWorker::run_add_folder(ThreadState& thread, Pass& pass, const Command& command, const Wording& wording)
{
    auto subject = folder_subject(command.text);
    auto reply = thread.call(client::requests::project_add(command.text));
    if (!reply || !reply->ok) {
        pass.error = failure_text(wording.language, UiTextId::couldnt_add, subject, reason_of(reply, wording.lost),
                                  wording.lost);
        return;
    }
    auto name = client::read_project_entry(reply->result).name;
    if (name.empty()) {
        pass.error = failure_text(wording.language, UiTextId::couldnt_add, subject,
                                  "the service's reply had no project name", wording.lost);
        return;
    }
    // The outcome is not checked: if switching on fails, the error text is set, but the project
    // exists and is still selected below.
    change(thread, pass, wording, client::requests::project_on(name, true), name);
    // The first folder added in a pass wins. Adding three folders at once selects the first
    // project, not the last.
    if (pass.project_to_select.empty())
        pass.project_to_select = name;
}

void ServiceWorker::run_set_shared(ThreadState& thread, Pass& pass, const Command& command, const Wording& wording)
{
    change(thread, pass, wording, command.request, ui_text(wording.language, UiTextId::shared_shared_sites));
}

void ServiceWorker::run_list_templates(ThreadState& thread, const Wording& wording)
{
    std::string error;
    std::vector<client::TemplateEntry> templates;
    auto reply = thread.call(client::requests::templates_list());
    if (reply && reply->ok)
        templates = client::read_templates_list(reply->result);
    else
        error = reason_of(reply, wording.lost);
    // The lock is taken after the request has been answered, so the window never waits on mutex_
    // for the service.
    std::lock_guard lock(mutex_);
    // Loaded means that an answer or a failure has arrived, so it is set in both cases. With an
    // error text the templates read earlier stay in place.
    snapshot_.templates_loaded = true;
    snapshot_.templates_error = error;
    if (error.empty())
        snapshot_.templates = std::move(templates);
}

void ServiceWorker::run_create_project(ThreadState& thread, const Command& command, const Wording& wording)
{
    auto reply = thread.call(command.request);
    CreateJob job;
    auto id = reply ? started_job(*reply) : std::nullopt;
    // Storing the id in the thread state is what makes poll_create_job follow the job, starting in
    // this same pass. Without an id nothing would ever poll it, so the job is marked as ended
    // here.
    if (id) {
        job.id = *id;
        thread.create_job_id = *id;
    } else {
        job.state = "failed";
        // Three cases: accepted but without an id gives "no job", a refusal gives the service's
        // message, and no reply gives the lost-connection text.
        job.error = reply && reply->ok ? "no job" : reason_of(reply, wording.lost);
        job.ended = true;
    }
    std::lock_guard lock(mutex_);
    snapshot_.create_job = std::move(job);
}

void ServiceWorker::run_remove_runtime(ThreadState& thread, Pass& pass, const Command& command, const Wording& wording)
{
    auto language = wording.language;
    auto display = runtime_display_name(command.text) + " " + command.text2;
    auto reply = thread.call(client::requests::runtime_remove(command.text, command.text2));
    if (reply && reply->ok) {
        thread.runtimes_stale = true;
        // The or keeps a wish set by an earlier command of the pass. The list is fetched later and
        // once, however many commands asked for it, and just while the settings are open.
        pass.runtime_list_wanted = pass.runtime_list_wanted || thread.settings_open;
    } else if (reply) {
        // Both texts are forced left to right in a right-to-left language. The lost-connection
        // text in the last branch is already in the window's language and is not forced.
        auto shown_display = is_rtl(language) ? core::force_ltr(display) : display;
        auto shown_message = is_rtl(language) ? core::force_ltr(reply->message) : reply->message;
        std::string_view arguments[] = {shown_display, shown_message};
        pass.settings_error =
            fill_template(ui_text(language, UiTextId::runtimes_couldnt_remove), ArgumentMarks::none, arguments);
    } else {
        pass.settings_error = ui_text_format(language, UiTextId::runtimes_couldnt_remove, {display, wording.lost});
    }
}

void ServiceWorker::run_set_default_runtime(ThreadState& thread, Pass& pass, const Command& command,
                                            const Wording& wording)
{
    auto reply = thread.call(client::requests::runtime_default(command.text, command.value));
    if (reply && reply->ok)
        pass.runtime_list_wanted = pass.runtime_list_wanted || thread.settings_open;
    else
        pass.settings_error =
            ui_text_format(wording.language, UiTextId::couldnt_change_default, {reason_of(reply, wording.lost)});
}

void ServiceWorker::run_unread_request(ThreadState& thread, const Command& command)
{
    // The reply is dropped because polling shows the effect: a download's state through
    // track_downloads, the update's through refresh_state. An empty method means there is no
    // request to send.
    if (!command.request.method.empty())
        (void)thread.call(command.request);
}

void ServiceWorker::run_php(ThreadState& thread, Pass& pass, const Command& command, const Wording& wording)
{
    RequestResult record;
    record.request = command.id;
    record.label = command.text;
    // A project's PHP names the project, not a series.
    if (command.kind != CommandKind::set_project_php)
        record.series = client::request_series(command.request);
    // True for set_php and set_project_php, so the reader of the record can tell a save from a
    // plain read.
    record.saving = command.kind != CommandKind::get_php;
    auto reply = thread.call(command.request);
    record_outcome(record, reply, wording.lost);
    pass.request_results.push_back(std::move(record));
}

void ServiceWorker::run_php_ini_files(ThreadState& thread, Pass& pass, const Command& command, const Wording& wording)
{
    pass.ini_final = command.flag;
    pass.ini_request = command.id;
    auto reply = thread.call(command.flag ? client::requests::php_final_ini(command.text2)
                                          : client::requests::php_custom_ini(command.text2));
    if (reply && reply->ok) {
        pass.ini_path = client::read_custom_ini_path(reply->result);
        // An empty path counts as a failure although the service accepted the request, so the
        // window gets a reason and not a blank path.
        if (pass.ini_path->empty())
            pass.ini_error = "the service's reply had no path";
    } else {
        pass.ini_error = reason_of(reply, wording.lost);
    }
}

void ServiceWorker::run_web_settings(ThreadState& thread, Pass& pass, const Command& command, const Wording& wording)
{
    WebResult record;
    record.request = command.id;
    record.name = command.text2;
    // The reload goes first and its answer is ignored; the request below then reads the settings
    // as they stand after it. If the reload loses the connection, that second call returns empty
    // and the record carries the lost-connection text.
    if (record.name == "reload" || record.name == "first-run-reload")
        (void)thread.call(client::requests::web_reload());
    auto reply = thread.call(command.request);
    record_outcome(record, reply, wording.lost);
    pass.web_results.push_back(std::move(record));
}

void ServiceWorker::run_send(ThreadState& thread, Pass& pass, const Command& command, const Wording& wording)
{
    MethodResult record;
    record.request = command.id;
    // The record takes the method's name but not the params, which run_pass wipes after the
    // command when the method carries a secret.
    record.method = command.request.method;
    record.series = client::request_series(command.request);
    auto reply = thread.call(command.request);
    record_outcome(record, reply, wording.lost);
    pass.method_results.push_back(std::move(record));
}

void ServiceWorker::run_list_runtimes(ThreadState& thread, Pass& pass)
{
    auto reply = thread.call(client::requests::cached_runtimes_list());
    // Set even on failure, then as an empty map: copy_into_snapshot marks the defaults as loaded
    // when this has a value, so the flag that list_runtimes cleared comes back either way.
    pass.template_defaults =
        reply && reply->ok ? client::read_runtime_defaults(reply->result) : std::map<std::string, std::string>();
    // The wizard's version menus also look at what the list offers.
    if (reply && reply->ok)
        pass.runtime_list = reply->result;
}

// Asks for each runtime in turn and adds the jobs to thread.downloads, which track_downloads polls
// from this pass on. A refusal affects one pair and the loop goes on; a missing answer ends it.
void ServiceWorker::install(ThreadState& thread, Pass& pass, const Command& command)
{
    auto language = static_cast<UiLanguage>(language_.load());
    auto lost = lost_text();
    const auto& label = command.text;
    bool first_run = command.asker == DownloadAsker::first_run;
    auto& target = command.asker == DownloadAsker::settings ? pass.settings_error : pass.error;
    // The first run gets one record per failed runtime. Elsewhere there is a single text, which a
    // later failure replaces.
    auto report = [&](const std::string& name, const std::string& display, const std::string& reason) {
        if (first_run)
            pass.download_results.push_back({name, "failed", reason});
        else
            target = ui_text_format(language, UiTextId::couldnt_download, {display, reason});
    };
    auto display_of = [](const std::pair<std::string, std::string>& pair) {
        auto display = runtime_display_name(pair.first);
        if (!pair.second.empty())
            display += " " + pair.second;
        return display;
    };
    // Declared outside the loop because its final value marks the first pair that got no answer.
    std::size_t at = 0;
    for (; at < command.pairs.size(); ++at) {
        const auto& [name, version] = command.pairs[at];
        const auto wanted = version.empty() ? std::nullopt : std::optional<std::string_view>(version);
        if (!thread.connection)
            break;
        auto reply = thread.call(client::requests::runtime_install(name, wanted));
        if (!reply)
            break;
        auto job = started_job(*reply);
        if (!job) {
            report(name, display_of(command.pairs[at]), reply->ok ? "no job" : reply->message);
            continue;
        }
        // Two requests can name the same job. The label is then added to the tracked entry, so the
        // job is polled once while both askers hear of it.
        auto tracked = std::find_if(thread.downloads.begin(), thread.downloads.end(),
                                    [&](const TrackedDownload& download) { return download.id == *job; });
        if (tracked != thread.downloads.end())
            tracked->labels.emplace(label, command.asker);
        else
            thread.downloads.push_back({*job, {{label, command.asker}}, display_of(command.pairs[at]), name});
    }
    // Reports what the lost connection left undone. With three pairs and no answer to the second,
    // at is 1: the first run gets records for the second and third, any other asker one text about
    // the second.
    for (auto failed = at; failed < command.pairs.size(); ++failed) {
        report(command.pairs[failed].first, display_of(command.pairs[failed]), lost);
        if (!first_run)
            break;
    }
}

}  // namespace zephrakon::window

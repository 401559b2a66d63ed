/*
 * Runs one service job with two threads that meet only in a JobBox. The polling thread connects,
 * starts the job and stores each status it gets; the dialog, on the caller's thread, reads the box
 * on a timer and leaves its cancel wish there as a flag. The dialog closes once the box says done,
 * which a failure sets as well as a finished job. run_job then joins the thread before it reads
 * the result, so nothing changes the box any more.
 */
#include "window/jobs/job_box.h"

#include <chrono>
#include <thread>

#include "client/backup_job.h"
#include "client/job_state.h"
#include "client/service_client.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/window_messages.h"
#include "window/jobs/backup_job_texts.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

namespace {

constexpr std::uint32_t JobConnectLimitMs = 15000;
constexpr auto PollPause = std::chrono::milliseconds(300);
constexpr int TitleItem = 101;
constexpr int JobProgressItem = 119;
constexpr int ProgressBar = 120;
constexpr std::uintptr_t RefreshTimer = 1;
constexpr std::uint32_t RefreshMs = 100;

void pause_until(std::chrono::steady_clock::time_point deadline)
{
    // The clock is read again after each sleep, so an early wake-up doesn't shorten the pause. A
    // deadline already past returns at once.
    while (std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_until(deadline);
}

struct JobDialog {
    UiLanguage language;
    std::string title;
    std::shared_ptr<JobBox> box;
    bool cancel_pressed = false;
};

void refresh_job_dialog(JobDialog& dialog, platform::DialogHost& host)
{
    // IDOK means only that there is nothing more to follow. Whether the job succeeded or failed is
    // in the box's result.
    if (dialog.box->done()) {
        host.end(platform::IDOK);
        return;
    }
    show_job_status(host, dialog.box->status(), dialog.language, dialog.cancel_pressed);
}

std::int64_t job_dialog_proc(JobDialog& dialog, platform::DialogHost& host, std::uint32_t message, std::uint64_t wparam)
{
    if (message == platform::WM_INITDIALOG) {
        show_job_start(host, dialog.title, dialog.language);
        if (host.window() != nullptr)
            host.window()->set_timer(RefreshTimer, RefreshMs);
        // Shown once straight away, so the dialog doesn't wait for its first timer tick and closes
        // at once if the job is already over.
        refresh_job_dialog(dialog, host);
    } else if (message == platform::WM_COMMAND && (wparam & 0xFFFF) == platform::IDCANCEL) {
        // The dialog stays until the job has ended; Cancel only asks the service.
        dialog.cancel_pressed = true;
        // This only sets a flag and returns, so the window's thread doesn't wait for the service.
        // The polling thread sends the request on its next round.
        dialog.box->ask_cancel();
        host.enable_item(platform::IDCANCEL, false);
    } else if (message == platform::WM_TIMER) {
        refresh_job_dialog(dialog, host);
    }
    return 0;
}

}  // namespace

platform::DialogTemplate job_dialog_template(bool right_to_left)
{
    platform::DialogTemplate dialog;
    dialog.begin(300, 94, right_to_left);
    dialog.add_item(TitleItem, platform::DialogItemKind::label, 10, 10, 280, 14, platform::SS_NOPREFIX);
    dialog.add_item(JobProgressItem, platform::DialogItemKind::label, 10, 32, 280, 18, platform::SS_NOPREFIX);
    dialog.add_item(ProgressBar, platform::DialogItemKind::progress, 10, 54, 280, 10, 0);
    dialog.add_item(platform::IDCANCEL, platform::DialogItemKind::button, 170, 70, 120, 14, platform::WS_TABSTOP);
    return dialog;
}

void show_job_start(platform::DialogHost& host, const std::string& title, UiLanguage language)
{
    host.set_caption(title);
    host.set_item_text(TitleItem, title);
    host.set_heading(TitleItem);
    host.set_item_text(platform::IDCANCEL, ui_text(language, UiTextId::wizard_cancel));
    host.set_default(platform::IDCANCEL);
    host.focus_item(platform::IDCANCEL);
}

void show_job_status(platform::DialogHost& host, const nlohmann::json& status, UiLanguage language, bool cancel_pressed)
{
    // The status is null until the first reply has come; the texts set at the start stay until
    // then.
    if (!status.is_object())
        return;
    host.set_item_text(JobProgressItem, job_progress_line(status, language));
    const auto percent = job_percent(status);
    // The bar takes a fraction, so 45 percent becomes 0.45. A status without a percentage passes
    // no value instead of 0, which would claim that nothing has been done.
    host.set_progress(ProgressBar, percent ? std::optional<double>(*percent / 100.0) : std::nullopt);
    if (!client::read_backup_job(status).cancellable) {
        host.set_item_text(platform::IDCANCEL, ui_text(language, UiTextId::cant_stopped_now));
        host.enable_item(platform::IDCANCEL, false);
    } else {
        // Each refresh sets the button anew, so the press has to be remembered here: otherwise the
        // next tick would enable Cancel again after it was used.
        host.enable_item(platform::IDCANCEL, !cancel_pressed);
    }
}

void JobBox::poll(const std::string& instance, const client::Request& start)
{
    auto connected = client::connect_service(instance, JobConnectLimitMs);
    // There are two ways to have no connection: an error, which brings its own message, and a
    // successful call that holds no client. Both must be ruled out before the inner value is used.
    if (!connected || !*connected) {
        fail(connected ? "Zephrakon isn't running" : connected.error());
        return;
    }
    std::optional<client::ServiceClient>& connection = *connected;
    // The last point at which giving up costs nothing: the job hasn't been asked for yet, so there
    // is nothing to cancel.
    if (stop_.load()) {
        fail("Zephrakon couldn't follow the job");
        return;
    }
    const auto started = connection->call(start);
    if (!started) {
        fail("Zephrakon stopped answering");
        return;
    }
    const std::optional<std::int64_t> id = client::read_started_job(started->result);
    if (!started->ok || !started->result.is_object() || !id || *id < 0) {
        fail(started->message);
        return;
    }
    // Negative ids were turned away above. Without that check -1 would become the largest 64-bit
    // number here and be asked for as a job.
    const auto job = static_cast<std::uint64_t>(*id);
    bool cancel_sent = false;
    for (;;) {
        if (cancel_.load() && !cancel_sent) {
            (void)connection->call(client::requests::backup_job_cancel(job));
            cancel_sent = true;
        }
        if (stop_.load())
            return;
        // Taken before the call, so the 300 ms include the wait for the reply: an answer after 80
        // ms leaves a pause of 220 ms, and one after 400 ms leaves none.
        const auto deadline = std::chrono::steady_clock::now() + PollPause;
        const auto reply = connection->call(client::requests::backup_job(job));
        if (!reply) {
            fail("Zephrakon stopped answering");
            return;
        }
        if (!reply->ok || !reply->result.is_object()) {
            fail(reply->message);
            return;
        }
        const bool running = client::read_job_state(reply->result) == client::JobState::running;
        // The last status and the done mark are stored under one lock, so whoever sees done also
        // finds the final status.
        store(reply->result, running);
        if (!running)
            return;
        pause_until(deadline);
    }
}

void JobBox::fail(std::string error)
{
    // status_ is left alone, so a job lost midway still reports the last status that came, along
    // with the error.
    const std::lock_guard lock(lock_);
    error_ = std::move(error);
    done_ = true;
}

void JobBox::store(nlohmann::json status, bool running)
{
    const std::lock_guard lock(lock_);
    status_ = std::move(status);
    done_ = done_ || !running;
}

nlohmann::json JobBox::status() const
{
    const std::lock_guard lock(lock_);
    return status_;
}

bool JobBox::done() const
{
    const std::lock_guard lock(lock_);
    return done_;
}

JobResult JobBox::result() const
{
    const std::lock_guard lock(lock_);
    return {status_, error_};
}

JobResult run_job(platform::NativeWindow* owner, UiLanguage language, client::BackupJobKind kind,
                  const std::string& project, const std::string& instance, const client::Request& start)
{
    auto box = std::make_shared<JobBox>();
    JobDialog dialog{language, job_title(kind, project, language), box};
    std::thread poller;
    try {
        // The thread gets its own copies of the arguments and a share of the box, so it depends on
        // none of the caller's references.
        poller = std::thread([box, instance, start] { box->poll(instance, start); });
    } catch (const std::system_error&) {
        return {nullptr, "Zephrakon couldn't follow the job"};
    }
    const int answer =
        platform::run_modal_dialog(owner, job_dialog_template(is_rtl(language)),
                                   [&](platform::DialogHost& host, std::uint32_t message, std::uint64_t wparam,
                                       std::int64_t) { return job_dialog_proc(dialog, host, message, wparam); });
    // The dialog's own code ends it only with IDOK, so another answer means that it didn't run to
    // its end. Without the stop, the join below would wait for as long as the job takes.
    if (answer != platform::IDOK)
        box->stop();
    // The thread must have ended before the result is read, and destroying a std::thread that is
    // still joinable would end the program.
    poller.join();
    return box->result();
}

}  // namespace zephrakon::window

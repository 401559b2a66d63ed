// The setup wizard's buttons, its install run and its outcome.
#include "platform/installer/install_places.h"
#include "platform/installer/package_install.h"
#include "platform/process/program_start.h"
#include "platform/ui/window_messages.h"
#include "setup/accepted_licence.h"
#include "setup/setup_entry.h"
#include "setup/setup_window.h"

namespace zephrakon::setup {

namespace {

using T = SetupText;

// Runs on the worker thread. It holds the run, the package and the paths by value, so nothing here
// reads the window.
void install_worker(std::shared_ptr<InstallerRun> run, std::shared_ptr<const platform::PreparedPackage> package,
                    platform::InstallPlaces places, std::filesystem::path log)
{
    // The failure code is the starting value, so a service that doesn't stop ends the run as
    // failed and install_prepared is never called.
    std::uint32_t result = platform::InstallFailed;
    if (!stop_installed_service(places.install_folder))
        (void)run->handle({platform::InstallerMessageKind::error,
                           {},
                           "Zephrakon's service didn't stop, so its programs weren't replaced."});
    else
        result = run->install_prepared(*package, places, log);
    // Posted last, on both paths: the window joins this thread when the message arrives, so no
    // work may follow it.
    run->post(WorkerMessage::result, result);
}

}  // namespace

void SetupWindow::on_button(int id)
{
    switch (id) {
    case SetupAcceptBox:
        accepted_ = is_checked(SetupAcceptBox);
        enable_control(SetupInstallButton, accepted_);
        break;
    case SetupInstallButton:
        // The tick counts only on the licence page; from the confirm page the install starts
        // without it.
        if (page_ == SetupPage::licence && !accepted_)
            break;
        // Read before start_install, which sets page_ to progress.
        licence_in_flow_ = page_ == SetupPage::licence;
        start_install();
        break;
    case SetupCancelButton:
        // A running install is only asked to stop and the window stays open; on other pages Cancel
        // sets the result and closes at once.
        if (page_ == SetupPage::progress) {
            ask_cancel();
        } else {
            result_ = platform::InstallCancelled;
            close_soon();
        }
        break;
    case SetupBackButton:
        back_to_confirm_ = false;
        page_ = SetupPage::confirm;
        rebuild_page();
        break;
    case SetupReadLicenceLink:
        // Opening the licence from the confirm page drops an earlier tick, so Install there needs
        // a new one.
        accepted_ = false;
        back_to_confirm_ = true;
        page_ = SetupPage::licence;
        rebuild_page();
        break;
    case SetupFinishButton:
        if (is_checked(SetupOpenNowBox))
            open_program();
        close_soon();
        break;
    case SetupOpenNowBox:
        open_now_ = is_checked(SetupOpenNowBox);
        break;
    case SetupCloseButton:
        close_soon();
        break;
    default:
        break;
    }
}

// During the install a close request becomes a cancel request and is refused. Once the result has
// moved the window to the done or error page, closing is allowed and result_ keeps the run's code.
bool SetupWindow::may_close()
{
    if (page_ == SetupPage::progress) {
        ask_cancel();
        return false;
    }
    if (page_ == SetupPage::licence || page_ == SetupPage::confirm)
        result_ = platform::InstallCancelled;
    return true;
}

void SetupWindow::ask_cancel()
{
    // Close and Cancel both lead here, so a second request does nothing.
    if (cancel_asked_)
        return;
    cancel_asked_ = true;
    // This doesn't end the run: the page stays until the worker posts its result, and a run that
    // succeeds anyway is shown as done.
    run_->request_cancel();
    rebuild_page();
}

void SetupWindow::start_install()
{
    // Set before the worker starts, because on_worker_message drops what arrives on another page.
    page_ = SetupPage::progress;
    step_ = 0;
    permille_ = 0;
    // The callback captures the post target by value, not the window, so the worker reports
    // through messages and doesn't touch the window's fields.
    const platform::PostTarget target = window() ? window()->post_target() : platform::PostTarget();
    run_ = std::make_shared<InstallerRun>([target](WorkerMessage message, std::uint32_t value) {
        (void)target.post(platform::WM_APP + static_cast<std::uint32_t>(message), value, 0);
    });
    rebuild_page();
    worker_ = std::thread(install_worker, run_, setup_.prepared, setup_.places, setup_.log);
}

// Turns the worker's posts back into WorkerMessage values by taking off the WM_APP that
// start_install's callback added.
void SetupWindow::on_worker_message(std::uint32_t message, std::uint64_t value)
{
    if (page_ != SetupPage::progress)
        return;
    switch (message - platform::WM_APP) {
    case static_cast<std::uint32_t>(WorkerMessage::progress):
        // Progress comes in thousandths: 379 sets the bar to 0.379. Bar and label change in place,
        // while a new step rebuilds the page.
        permille_ = static_cast<int>(value);
        set_progress(permille_ / 1000.0);
        set_label_text(percent_label_, percent_text(permille_));
        break;
    case static_cast<std::uint32_t>(WorkerMessage::step):
        step_ = static_cast<int>(value);
        rebuild_page();
        break;
    case static_cast<std::uint32_t>(WorkerMessage::result):
        // Joined before show_result, so the worker has ended when last_error is read.
        if (worker_.joinable())
            worker_.join();
        show_result(static_cast<std::uint32_t>(value));
        break;
    default:
        break;
    }
}

void SetupWindow::show_result(std::uint32_t code)
{
    result_ = code;
    // The licence hash is stored only after a success, so a failed or cancelled install doesn't
    // record acceptance. A failed write doesn't change the outcome.
    if (code == platform::InstallSucceeded) {
        (void)write_accepted_licence(setup_.licence_hash);
        show_done();
        return;
    }
    if (code == platform::InstallCancelled) {
        show_error(std::string(text(T::cancelled_heading)),
                   std::string(text(installed() ? T::cancelled_update_body : T::cancelled_install_body)), code);
        return;
    }
    // Without a reason from the run the code stands in: 5 gives "Error 5."
    std::string reason = run_->last_error();
    if (reason.empty())
        reason = "Error " + std::to_string(code) + ".";
    show_error(std::string(text(installed() ? T::not_updated_heading : T::not_installed_heading)),
               reason + "\n\n" + std::string(text(T::failed_note)), code);
}

void SetupWindow::show_progress(int step, int permille)
{
    page_ = SetupPage::progress;
    step_ = step;
    permille_ = permille;
    if (window_exists())
        rebuild_page();
}

void SetupWindow::show_done()
{
    // result_ isn't set here; show_result has stored the code before it calls this.
    step_ = 4;
    page_ = SetupPage::done;
    if (window_exists())
        rebuild_page();
}

void SetupWindow::show_error(std::string heading, std::string body, std::uint32_t code)
{
    result_ = code;
    page_ = SetupPage::error;
    error_heading_ = std::move(heading);
    error_body_ = std::move(body);
    // With no window yet, the page and texts are only stored.
    if (window_exists())
        rebuild_page();
}

void SetupWindow::open_program() const
{
    const auto program = setup_.places.install_folder / "Zephrakon";
    (void)platform::start_detached(program, {}, setup_.places.install_folder);
}

}  // namespace zephrakon::setup

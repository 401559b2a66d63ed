// The uninstall window's buttons, the choices sent again, the steps and the own-loop removal.
#include "core/encodings/text_direction.h"
#include "platform/installer/install_places.h"
#include "platform/installer/product_record.h"
#include "platform/process/program_start.h"
#include "platform/ui/window_messages.h"
#include "setup/setup_entry.h"
#include "setup/uninstall_window.h"

namespace zephrakon::setup {

namespace {

using T = SetupText;

// Runs on the thread that start_removal starts. It owns copies of its arguments and a share of the
// run, and it reaches the window through posted messages alone, so it holds no reference to window
// state. The result is posted as its last act, which lets the window join the thread at once.
void remove_worker(std::shared_ptr<InstallerRun> run, std::string product_code, platform::InstallPlaces places)
{
    // The record has to be read before the removal, since its install_folder is needed to stop the
    // service. Without a record there is no folder to look in, so the stop is skipped and the
    // removal still goes ahead.
    const auto record =
        platform::read_product_record(platform::product_record_path(places.products_folder, product_code));
    // Starts as a failure because the branch where the service doesn't stop never assigns it, yet
    // still posts it.
    std::uint32_t result = platform::InstallFailed;
    if (record && !stop_installed_service(record->install_folder))
        (void)run->handle({platform::InstallerMessageKind::error,
                           {},
                           "Zephrakon's service didn't stop, so its programs weren't removed."});
    else
        result = run->remove(product_code, places);
    run->post(WorkerMessage::result, result);
}

}  // namespace

void UninstallWindow::set_choices(std::span<const ZephrakonUninstallChoice> items)
{
    // The count is taken before replace(), as it is one of the signs that the page needs a new
    // layout.
    const std::size_t before = choices_.items().size();
    choices_.replace(items);
    if (page_ != UninstallPage::choices || !window_exists())
        return;
    // New details may wrap to another number of lines and move what is below them.
    if (choices_.items().size() != before || detail_labels_.empty() || choices_page_layout() != choices_layout_) {
        // A rebuild also resets hover and press state, so it is kept for changes that move or add
        // controls. When count and layout are the same, the loop below swaps the detail texts in
        // place.
        rebuild_page();
        return;
    }
    const auto& now = choices_.items();
    for (std::size_t index = 0; index < detail_labels_.size() && index < now.size(); ++index)
        set_label_text(detail_labels_[index], now[index].detail);
}

void UninstallWindow::show_step(int step)
{
    step_ = step;
    page_ = UninstallPage::progress;
    if (window_exists())
        rebuild_page();
}

// The fields are stored before rebuild_page, which builds the page at once. They are stored
// without a window too.
void UninstallWindow::show_message(std::string heading, std::string body, bool ok)
{
    heading_ = std::move(heading);
    body_ = std::move(body);
    ok_ = ok;
    page_ = UninstallPage::message;
    if (window_exists())
        rebuild_page();
}

// Taken by value because removal_ended passes in outcome_ itself: the parameter holds the contents
// while the member is assigned again.
void UninstallWindow::show_removed(RemovalOutcome outcome)
{
    outcome_ = std::move(outcome);
    page_ = UninstallPage::removed;
    if (window_exists())
        rebuild_page();
}

void UninstallWindow::on_button(int id)
{
    // Check box ids run on from UninstallFirstChoice, so the third box gives index 2, and a
    // smaller id gives a negative number and falls through to the switch. This test comes first,
    // so button ids must stay outside the range that the choices take.
    const int choice = id - UninstallFirstChoice;
    if (choice >= 0 && static_cast<std::size_t>(choice) < choices_.items().size()) {
        choices_.set_checked(static_cast<std::size_t>(choice), is_checked(id));
        return;
    }
    switch (id) {
    case UninstallRemoveButton: {
        const std::uint32_t bits = choices_.ticked_bits();
        // The progress page is shown before the owner's callback runs, so steps the callback
        // reports come after step 0.
        show_step(0);
        if (open_ && open_->on_remove != nullptr)
            open_->on_remove(open_->context, bits);
        break;
    }
    case UninstallCancelButton:
    case UninstallCloseButton:
        // Posted, not closed directly, so this handler returns before the window goes away.
        close_soon();
        break;
    case UninstallOpenFolderLink: {
        std::error_code error;
        // The error_code overload reports a missing or unreadable folder as false instead of
        // throwing.
        if (std::filesystem::is_directory(outcome_.data_folder, error))
            (void)platform::start_detached("/usr/bin/xdg-open", {outcome_.data_folder}, {});
        break;
    }
    default:
        break;
    }
}

// With open_ set, the owner is told of the close unless it is the one closing; without it, the
// base class ends the window's own loop.
void UninstallWindow::on_close()
{
    if (!open_) {
        WizardWindow::on_close();
        return;
    }
    if (!owner_closing_ && open_->on_closed != nullptr)
        open_->on_closed(open_->context);
}

void UninstallWindow::start_removal(RemovalOutcome outcome, const platform::InstallPlaces& places)
{
    outcome_ = std::move(outcome);
    // The target is copied into the callback, so the worker can post without touching the window
    // object.
    const platform::PostTarget target = window() ? window()->post_target() : platform::PostTarget();
    run_ = std::make_shared<InstallerRun>([target](WorkerMessage message, std::uint32_t value) {
        (void)target.post(platform::WM_APP + static_cast<std::uint32_t>(message), value, 0);
    });
    show_step(3);
    // Assigning to a std::thread that is still joinable ends the process, so an earlier worker
    // must have been joined first.
    worker_ = std::thread(remove_worker, run_, outcome_.product_code, places);
}

void UninstallWindow::on_worker_message(std::uint32_t message, std::uint64_t value)
{
    switch (message - platform::WM_APP) {
    case static_cast<std::uint32_t>(WorkerMessage::progress):
        if (page_ == UninstallPage::progress) {
            // Progress arrives in thousandths of a step, and each step is a quarter of the bar:
            // 500 during step 3 gives (3 + 0.5) * 0.25 = 0.875.
            step_fraction_ = static_cast<double>(value) / 1000.0;
            set_progress((step_ + step_fraction_) * 0.25);
        }
        break;
    case static_cast<std::uint32_t>(WorkerMessage::result):
        // The result is the worker's last post, so the join waits just for the thread to return.
        // It comes before removal_ended reads the run's error.
        if (worker_.joinable())
            worker_.join();
        removal_ended(static_cast<std::uint32_t>(value));
        break;
    default:
        break;
    }
}

void UninstallWindow::removal_ended(std::uint32_t code)
{
    result_ = code;
    if (code == platform::InstallSucceeded) {
        show_removed(std::move(outcome_));
        return;
    }
    std::string reason = run_->last_error();
    // With no recorded reason the code stands in, so code 5 reads "Error 5."
    if (reason.empty())
        reason = "Error " + std::to_string(code) + ".";
    show_message(std::string(text(T::not_removed_heading)), removal_failure_text(language(), reason), false);
}

std::string removal_failure_text(SetupLanguage language, std::string_view reason)
{
    // The reason is English and often starts with a path: in an Arabic or Kurdish page it reads
    // left to right, its leading "/" first, not at the far end of the line.
    const std::string shown = is_right_to_left(language) ? core::force_ltr(reason) : std::string(reason);
    return shown + "\n\n" + std::string(setup_text(language, T::not_removed_note));
}

}  // namespace zephrakon::setup

/*
 * Runs the package engine on the calling thread and turns its messages into window news. The
 * install and remove calls each hand the engine a callback that ends in handle, which updates
 * progress, step and last error under one mutex. What changed goes out through post, and handle's
 * return value tells the engine whether to go on.
 */
#include "setup/installer_run.h"

#include <fstream>

#include "platform/installer/install_places.h"
#include "platform/installer/package_install.h"
#include "setup/accepted_licence.h"
#include "setup/install_kind.h"

namespace zephrakon::setup {

using platform::InstallerMessage;
using platform::InstallerMessageKind;

std::uint32_t InstallerRun::install(const std::filesystem::path& package, const platform::InstallPlaces& places)
{
    return platform::install_package(package, places,
                                     [this](const InstallerMessage& message) { return handle(message); });
}

std::uint32_t InstallerRun::remove(const std::string& product_code, const platform::InstallPlaces& places)
{
    const std::uint32_t result = platform::remove_product(
        product_code, places, [this](const InstallerMessage& message) { return handle(message); });
    // The product is gone: the licence the user accepted for it goes with it.
    if (result == platform::InstallSucceeded)
        (void)forget_accepted_licence();
    return result;
}

std::uint32_t InstallerRun::install_prepared(const platform::PreparedPackage& package,
                                             const platform::InstallPlaces& places, const std::filesystem::path& log)
{
    // The callback holds this stream by reference, so it has to outlive the engine call below.
    // With no log it stays unopened yet still tests true; the first write then fails, and later
    // messages skip the writing.
    std::ofstream file;
    if (!log.empty())
        file.open(log, std::ios::trunc);
    return platform::install_prepared(package, places, [this, &file](const InstallerMessage& message) {
        if (file && message.kind == InstallerMessageKind::action_start)
            file << "Action: " << message.text << "\n";
        else if (file && message.kind == InstallerMessageKind::error)
            file << "Error: " << message.text << "\n";
        return handle(message);
    });
}

void InstallerRun::post(WorkerMessage message, std::uint32_t value)
{
    // The window callback runs with the lock held, so detach_window waits for a call in progress.
    // The callback must not call post, last_error or detach_window itself, as the mutex isn't
    // recursive.
    std::lock_guard guard(lock_);
    if (window_)
        window_(message, value);
}

void InstallerRun::detach_window()
{
    std::lock_guard guard(lock_);
    window_ = {};
}

std::string InstallerRun::last_error()
{
    std::lock_guard guard(lock_);
    return last_error_;
}

int InstallerRun::handle(const InstallerMessage& message)
{
    // An error is kept and answered with continue even after a cancel request; the next message of
    // another kind carries the cancel.
    if (message.kind == InstallerMessageKind::error) {
        std::lock_guard guard(lock_);
        last_error_ = message.text;
        return platform::InstallerAnswerContinue;
    }
    // Collected under the lock but posted after it is released, because post takes the same mutex
    // and would deadlock.
    std::optional<std::pair<WorkerMessage, int>> news;
    {
        std::lock_guard guard(lock_);
        if (message.kind == InstallerMessageKind::action_start) {
            // Actions seen while the script is being made don't count as steps. After that a step
            // only moves forward: once InstallFiles has posted 1, RemoveFiles (also 1) or
            // InstallValidate (0) posts nothing.
            const auto step = progress_.making_script ? std::nullopt : action_step(message.text);
            if (step && *step > highest_step_) {
                highest_step_ = *step;
                news = {WorkerMessage::step, *step};
            }
        } else {
            if (message.kind == InstallerMessageKind::progress)
                progress_.update(message.fields[0], message.fields[1], message.fields[2], message.fields[3]);
            else
                progress_.tick();
            const int permille = progress_.permille();
            // Many messages leave the thousandths unchanged, so only a new value is posted.
            if (permille != last_permille_)
                news = {WorkerMessage::progress, permille};
            last_permille_ = permille;
        }
    }
    if (news)
        post(news->first, static_cast<std::uint32_t>(news->second));
    return cancel_ ? platform::InstallerAnswerCancel : platform::InstallerAnswerContinue;
}

}  // namespace zephrakon::setup

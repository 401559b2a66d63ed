/*
 * Runs the Trash check and the Trash move on detached threads and queues their results for the
 * owner to collect. start and start_remove each launch one thread, which appends to a Shared block
 * under its lock and calls the announce function; the take methods then empty the queues. The
 * threads hold Shared by shared_ptr and never touch the TrashMover itself, so it may be destroyed
 * while they run.
 */
#include "window/wizard/trash_mover.h"

#include <thread>

#include "platform/desktop/trash.h"

namespace zephrakon::window {
namespace {

// The caller must hold shared.lock, which keeps set_target from swapping the function during the
// call. The mutex isn't recursive, so an announce function that calls back into the mover on the
// same thread would deadlock; it should only post a signal.
void announce_locked(const TrashMover::Shared& shared)
{
    if (shared.announce)
        shared.announce();
}

void append_check(TrashMover::Shared& shared, TrashCheckResult result)
{
    const std::lock_guard lock(shared.lock);
    shared.checks.push_back(std::move(result));
    announce_locked(shared);
}

void append_move(TrashMover::Shared& shared, TrashMoveResult result)
{
    const std::lock_guard lock(shared.lock);
    // The count drops under the same lock that adds the result, so once busy() turns false the
    // last result is already there to take.
    --shared.running;
    shared.finished.push_back(std::move(result));
    announce_locked(shared);
}

TrashMoveResult move_result(const std::string& name, std::uint8_t tag, TrashStatus status, std::string message)
{
    return {name, tag, status, std::move(message), {}};
}

}  // namespace

FolderVerdict trash_verdict(const std::string& folder, const TrashGuard& guard)
{
    if (trash_refused(folder, with_final_paths(guard)))
        return FolderVerdict::nothing;
    const auto data_home = platform::data_home_folder();
    const auto bin = platform::trash_bin_for(folder, data_home.value_or(std::filesystem::path()));
    return bin ? FolderVerdict::move_to_trash : FolderVerdict::no_trash;
}

TrashMoveResult trash_folder(const std::string& name, std::uint8_t tag, const std::string& folder,
                             const TrashGuard& guard, const TrashTexts& texts)
{
    std::error_code error;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder, error)))
        return move_result(name, tag, TrashStatus::failed, texts.missing);
    // The guard's paths are resolved afresh here, as links and mounts may have changed since the
    // check that led to the offer.
    if (trash_refused(folder, with_final_paths(guard)))
        return move_result(name, tag, TrashStatus::failed, texts.refused);
    const platform::TrashMove move = platform::move_to_trash(folder);
    switch (move.outcome) {
    case platform::TrashOutcome::moved: {
        TrashMoveResult result = move_result(name, tag, TrashStatus::moved, {});
        result.trashed = move.trashed.string();
        return result;
    }
    // The folder was there for the test above but had vanished by the time of the move, so this is
    // gone and not a failure.
    case platform::TrashOutcome::missing:
        return move_result(name, tag, TrashStatus::gone, {});
    case platform::TrashOutcome::other_file_system:
        return move_result(name, tag, TrashStatus::failed, texts.other_file_system);
    case platform::TrashOutcome::failed:
        break;
    }
    return move_result(name, tag, TrashStatus::failed, move.error.message);
}

TrashMover::TrashMover()
    : shared_(std::make_shared<Shared>())
{
}

TrashMover::~TrashMover()
{
    // Taking the lock waits for an announcement in progress; after this no thread calls the old
    // function, so what it captured may be destroyed.
    set_target({});
}

void TrashMover::set_target(Announce announce)
{
    const std::lock_guard lock(shared_->lock);
    shared_->announce = std::move(announce);
}

void TrashMover::start(const std::string& name, const std::string& folder, const TrashGuard& guard)
{
    std::shared_ptr<Shared> shared = shared_;
    try {
        // Everything is captured by value, since the caller's references may be dead before the
        // detached thread ends.
        std::thread([shared, name, folder, guard] {
            append_check(*shared, {name, folder, trash_verdict(folder, guard)});
        }).detach();
    } catch (const std::system_error&) {
        // When no thread can be started the result is appended from the calling thread, so each
        // start still gets its one answer.
        append_check(*shared, {name, folder, FolderVerdict::nothing});
    }
}

void TrashMover::start_remove(const std::string& name, std::uint8_t tag, const std::string& folder,
                              const TrashGuard& guard, const TrashTexts& texts)
{
    std::shared_ptr<Shared> shared = shared_;
    {
        // Counted before the thread exists, so a quick job can't decrement first and busy() is
        // true at once. The inner scope frees the lock, which append_move in the catch below takes
        // again on this same thread.
        const std::lock_guard lock(shared->lock);
        ++shared->running;
    }
    try {
        std::thread([shared, name, tag, folder, guard, texts] {
            append_move(*shared, trash_folder(name, tag, folder, guard, texts));
        }).detach();
    } catch (const std::system_error& failure) {
        append_move(*shared, move_result(name, tag, TrashStatus::failed, failure.what()));
    }
}

bool TrashMover::busy() const
{
    const std::lock_guard lock(shared_->lock);
    return shared_->running > 0;
}

std::vector<TrashMoveResult> TrashMover::take_finished()
{
    const std::lock_guard lock(shared_->lock);
    // The exchange moves the queue out and leaves an empty one under one lock, so no result is
    // lost or handed out twice.
    return std::exchange(shared_->finished, {});
}

std::vector<TrashCheckResult> TrashMover::take_results()
{
    const std::lock_guard lock(shared_->lock);
    return std::exchange(shared_->checks, {});
}

}  // namespace zephrakon::window

/*
 * Runs the worker thread and the hand-over between it and the UI thread. A command is queued under
 * mutex_ and the thread woken; the loop then takes the whole queue, acts on start, select and
 * stop, and gives the batch to a pass. State changes go into the shared snapshot and post at most
 * one outstanding message, which stays pending until the window collects the news. Locks nest in
 * one order: wake_mutex_, then mutex_, then a box's own mutex.
 */
#include "window/worker/service_worker.h"

#include <chrono>

#include "client/service_control.h"
#include "core/ipc/channel_name.h"
#include "window/shell/ui_text.h"
#include "window/worker/worker_state.h"

namespace zephrakon::window {

namespace {

constexpr std::uint32_t ConnectLimitMs = 30000;
constexpr std::uint32_t StartLimitMs = 5000;
constexpr auto PassWait = std::chrono::seconds(2);

}  // namespace

ServiceWorker::ServiceWorker(WindowPost window, std::uint32_t message, UiLanguage language)
    : window_(std::move(window))
    , message_(message)
    , language_(static_cast<std::uint8_t>(language))
{
    thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
}

ServiceWorker::~ServiceWorker()
{
    stop();
}

void ServiceWorker::stop()
{
    // Makes a second call harmless, as when the destructor follows an explicit stop.
    if (!thread_.joinable())
        return;
    thread_.request_stop();
    wake();
    thread_.join();
    std::lock_guard lock(mutex_);
    queue_.clear();
}

void ServiceWorker::wake()
{
    // Taking the lock keeps a notification from falling between the loop's check of the queue and
    // its sleep. Call this without mutex_ held: the loop's wait locks mutex_ while holding
    // wake_mutex_, so the reverse order could deadlock.
    std::lock_guard lock(*wake_mutex_);
    wake_.notify_all();
}

std::string ServiceWorker::lost_text() const
{
    auto language = static_cast<UiLanguage>(language_.load());
    return std::string(ui_text(language, UiTextId::zephrakon_stopped_answering_trying_again));
}

void ServiceWorker::attach_window(WindowPost window, UiLanguage language)
{
    language_.exchange(static_cast<std::uint8_t>(language));
    {
        std::lock_guard lock(mutex_);
        window_ = std::move(window);
        memory_only_ = false;
        // Overwrites the old flag, since a message posted to the former window may never be
        // handled. A leftover true would hold back all further posts.
        pending_ = window_ && window_(message_);
    }
    refresh();
}

void ServiceWorker::notify_window()
{
    memory_only_ = false;
    if (pending_ || !window_)
        return;
    // A failed post leaves this false, so the next change tries again.
    pending_ = window_(message_);
}

void ServiceWorker::notify_window_of_memory()
{
    // Behind other news still pending, the line goes with that news.
    if (pending_ || !window_)
        return;
    pending_ = window_(message_);
    memory_only_ = pending_;
}

std::optional<std::string> ServiceWorker::take_memory_line()
{
    std::lock_guard lock(mutex_);
    // Leaves pending_ untouched when there is other news, because the full snapshot must still be
    // taken.
    if (!memory_only_)
        return std::nullopt;
    memory_only_ = false;
    pending_ = false;
    return snapshot_.servers.memory_line;
}

void ServiceWorker::set_state(ConnectionState state, std::string text)
{
    std::lock_guard lock(mutex_);
    snapshot_.state = state;
    snapshot_.message = std::move(text);
    notify_window();
}

bool ServiceWorker::holds_text(std::string_view text)
{
    std::lock_guard lock(mutex_);
    if (snapshot_holds_text(snapshot_, text))
        return true;
    for (const auto& command : queue_) {
        // The replace handler keeps dump from throwing on invalid UTF-8.
        if (command.request.params.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).find(text) !=
            std::string::npos)
            return true;
    }
    std::lock_guard side(side_box_->mutex);
    for (const auto& result : side_box_->results) {
        if (result.result &&
            result.result->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).find(text) !=
                std::string::npos)
            return true;
    }
    return false;
}

Snapshot ServiceWorker::take_snapshot()
{
    std::lock_guard lock(mutex_);
    pending_ = false;
    memory_only_ = false;
    // Moved out before the copy, so these lists go to the caller without being duplicated and the
    // worker keeps none of them.
    auto env_lines = std::move(snapshot_.env_lines);
    snapshot_.env_lines.clear();
    auto method_results = std::move(snapshot_.method_results);
    snapshot_.method_results.clear();
    Snapshot copy = snapshot_;
    copy.env_lines = std::move(env_lines);
    copy.method_results = std::move(method_results);
    {
        std::lock_guard side(side_box_->mutex);
        for (auto& result : side_box_->results)
            copy.method_results.push_back(std::move(result));
        side_box_->results.clear();
    }
    {
        std::lock_guard box(refresh_box_->mutex);
        // If this copy already carries a runtime list, the refresh result stays in its box for a
        // later take instead of overwriting it.
        if (refresh_box_->done && !copy.runtime_list) {
            refresh_box_->done = false;
            copy.runtime_list_refreshed = true;
            copy.runtime_list = std::move(refresh_box_->result);
            copy.runtime_list_error = std::move(refresh_box_->error);
            refresh_box_->result.reset();
            refresh_box_->error.clear();
        }
    }
    clear_one_shot_fields(snapshot_);
    return copy;
}

RequestId ServiceWorker::push_command(Command command)
{
    RequestId id = 0;
    {
        std::lock_guard lock(mutex_);
        // Numbering and queueing share one lock, so ids rise in queue order. The first is 1, which
        // leaves 0 free to mean that nothing was sent.
        id = ++last_request_;
        command.id = id;
        queue_.push_back(std::move(command));
    }
    wake();
    return id;
}

bool ServiceWorker::connect(ThreadState& thread)
{
    // Three outcomes: an error, a connection, or success with an empty connection, which is
    // treated as the service not running.
    auto connected = client::connect_service(thread.instance, ConnectLimitMs);
    if (!connected) {
        set_state(ConnectionState::start_failed, connected.error());
        return false;
    }
    thread.connection = std::move(*connected);
    if (thread.connection) {
        thread.may_start = false;
        return true;
    }
    if (!thread.may_start) {
        set_state(ConnectionState::not_running, "");
        return false;
    }
    // One start request allows one attempt. Cleared before trying, so a failed start is not
    // repeated on every later pass; another start_service command sets it again.
    thread.may_start = false;
    set_state(ConnectionState::starting, "");
    if (auto ensured = client::ensure_service(thread.instance, StartLimitMs); !ensured) {
        set_state(ConnectionState::start_failed, ensured.error());
        return false;
    }
    connected = client::connect_service(thread.instance, ConnectLimitMs);
    if (connected && *connected) {
        thread.connection = std::move(*connected);
        return true;
    }
    set_state(ConnectionState::start_failed, connected ? "it started but can't be reached" : connected.error());
    return false;
}

bool ServiceWorker::stop_requested_service(ThreadState& thread)
{
    // Drops the worker's own connection before asking the service to stop.
    thread.connection.reset();
    set_state(ConnectionState::stopping, "");
    const auto stopped = client::stop_service(thread.instance, ConnectLimitMs);
    // Locked only now: set_state takes the same non-recursive mutex, and holding it while the
    // service stops would block the UI thread's calls.
    std::lock_guard lock(mutex_);
    snapshot_.stopped = true;
    snapshot_.stop_error = stopped ? std::string() : stopped.error();
    notify_window();
    return true;
}

void ServiceWorker::run(std::stop_token stop)
{
    ThreadState thread;
    thread.instance = core::ipc::instance_name();
    bool first = true;
    while (!stop.stop_requested()) {
        std::vector<Command> commands;
        {
            std::unique_lock wait_lock(*wake_mutex_);
            // The first pass skips the wait, so the window gets its first state without a command.
            if (!first) {
                // Ends on a stop request, a queued command or the timeout. With an empty queue a
                // pass therefore still runs about every two seconds, which keeps the snapshot
                // current.
                wake_.wait_for(wait_lock, stop, PassWait, [this] {
                    std::lock_guard lock(mutex_);
                    return !queue_.empty();
                });
            }
        }
        first = false;
        if (stop.stop_requested())
            return;
        {
            std::lock_guard lock(mutex_);
            // Takes the batch in one go, so the lock is free during the pass; commands queued
            // meanwhile wait for the next one.
            commands.assign(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
            queue_.clear();
        }
        bool quit = false;
        for (const auto& command : commands) {
            if (command.kind == CommandKind::stop_service)
                quit = true;
            if (command.kind == CommandKind::start_service)
                thread.may_start = true;
            // Commands are read in order, so with A then B queued the pass follows B. Selecting
            // the current project again changes nothing.
            if (command.kind == CommandKind::select_project && command.text != thread.current_project)
                thread.select(command.text);
        }
        if (quit) {
            stop_requested_service(thread);
            // A stop ends the thread for good, and the other commands of its batch are not run,
            // even those queued ahead of it.
            return;
        }
        run_pass(thread, commands);
    }
}

}  // namespace zephrakon::window

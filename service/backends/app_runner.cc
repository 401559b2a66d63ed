/*
 * Runs one app's server on demand behind a port that stays open while the server sleeps. admit
 * relays a client to the running server or gives it to a thread that waits in ensure_started, then
 * relays or answers 502; check stops an idle or dead server. The mutex guards the state, child,
 * internal ports and spec, and methods ending in _locked need it held; connections_, threads_ and
 * last_activity_ also change without it. ending_ keeps a new server from starting while an older
 * one may hold the port.
 */
#include "service/backends/app_runner.h"

#include <array>
#include <chrono>
#include <thread>

#include "core/encodings/text_paths.h"
#include "core/protocol/keys.h"
#include "core/settings/data_folder.h"
#include "core/system/steady_clock.h"
#include "core/system/thread_start.h"
#include "platform/net/port_probe.h"
#include "service/backends/app_log.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;

// In the order of AppState's values, since app_state_name uses the value as the index.
constexpr std::array<std::string_view, 4> StateNames = {"sleeping", "starting", "running", "failed"};
constexpr auto StopWaitStep = std::chrono::milliseconds(20);
constexpr auto StopWaitLimit = std::chrono::seconds(10);
constexpr std::string_view ClosedUnanswered = "a connection was closed without an answer";

bool same_command(const std::optional<std::string>& a, const std::optional<std::string>& b)
{
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

// Whether a new spec runs something else than the old one.
bool runs_the_same(const AppSpec& a, const AppSpec& b)
{
    // True when nothing that shapes the server differs. keep_running isn't compared, so changing
    // it alone doesn't restart the app.
    return a.kind == b.kind && a.folder == b.folder && a.runtime_folder == b.runtime_folder &&
        same_command(a.command, b.command) && a.config_text == b.config_text;
}

}  // namespace

std::string_view app_state_name(AppState state)
{
    const auto index = static_cast<std::size_t>(state);
    return index < StateNames.size() ? StateNames[index] : StateNames[0];
}

base::Result<std::shared_ptr<AppRunner>> make_app_runner(AppSpec spec, AppRunnerContext context)
{
    ZEPH_TRY(auto front, platform::listen_on_port(spec.port));
    std::error_code ignored;
    std::filesystem::create_directories(app_logs_folder(context.folder), ignored);
    if (!context.ports)
        context.ports = std::make_shared<HeldPorts>();
    if (!context.port_check)
        context.port_check = [](std::uint16_t port) { return platform::port_is_free(port); };
    auto runner = std::make_shared<AppRunner>(std::move(spec), std::move(context), std::move(front));
    ZEPH_TRY_VOID(runner->open_relay());
    {
        // Taken now: every start of the app uses it.
        std::lock_guard lock(runner->mutex_);
        (void)runner->own_port_locked();
    }
    return runner;
}

base::Result<void> AppRunner::open_relay()
{
    // The hooks hold a bare `this`: the runner owns the loop, so an owning pointer would keep both
    // alive for ever. The destructor therefore ends the loop first.
    platform::RelayHooks hooks;
    hooks.activity = [this] { last_activity_ = steady_now_ns(); };
    hooks.closed = [this] {
        last_activity_ = steady_now_ns();
        --connections_;
    };
    hooks.unreachable = [this](platform::FileDescriptor client, std::uint16_t port, bool foreign) {
        answer_unreachable(std::move(client), port, foreign);
    };
    ZEPH_TRY(auto relay, platform::RelayLoop::start(std::move(hooks)));
    relay_ = std::move(relay);
    return base::succeeded();
}

// log_path_ reads spec.name, so it has to be initialised before spec_ moves the spec away; the
// order of the members' declarations decides that, not this list.
AppRunner::AppRunner(AppSpec spec, AppRunnerContext context, std::unique_ptr<platform::Listener> front)
    : context_(std::move(context))
    , front_(std::move(front))
    , log_path_(app_log_path(context_.folder, spec.name))
    , spec_(std::move(spec))
    , last_activity_(steady_now_ns())
{
}

AppRunner::~AppRunner()
{
    relay_.reset();  // its hooks use the counters below
    std::lock_guard lock(mutex_);
    // The server ends before its port is given back, so no other runner takes a port still in use.
    child_.reset();  // ends its whole group
    if (own_port_)
        context_.ports->release(*own_port_);
}

// The thread holds the runner, so the work may use a bare `this`. threads_ rises before the thread
// starts, so stop_and_wait can't miss it, and falls again when none starts; the caller then has to
// undo its own part. `unless` is the log's text for what didn't happen.
bool AppRunner::detach(std::function<void()> work, std::string_view unless)
{
    ++threads_;
    auto started = start_detached_thread([self = shared_from_this(), work = std::move(work)] {
        work();
        --self->threads_;
    });
    if (started)
        return true;
    --threads_;
    note_no_thread(unless, started.error());
    return false;
}

void AppRunner::note_no_thread(std::string_view unless, const std::string& cause)
{
    append_log_line(log_path_, std::string(AppLogLinePrefix) + std::string(unless) + ": " + cause);
}

void AppRunner::accept()
{
    // nginx opens several connections at once under load: each wake-up takes all that wait, so
    // none of them waits a whole loop pass behind the others.
    std::optional<platform::FileDescriptor> client = platform::accept_connection(*front_);
    for (std::uint32_t taken = 0; client; client = platform::accept_waiting_connection(*front_)) {
        admit(std::move(*client));
        // Bounded, so that a flood on one app doesn't hold up the loop's other sockets.
        if (++taken == AppMostAcceptsPerWake)
            return;
    }
}

void AppRunner::admit(platform::FileDescriptor client)
{
    if (connections_ >= AppMostConnections)
        return;  // closed without a reply
    // Counted once here; the relay's closed hook, answer_bad_gateway or a failure to start a
    // thread lowers it again. A path that forgot to would keep the app from ever looking idle.
    ++connections_;
    last_activity_ = steady_now_ns();
    // A running app needs no thread: the loop connects and relays without blocking this one.
    if (const auto server = running_server()) {
        relay(std::move(client), server->first, server->second);
        return;
    }
    auto shared_client = std::make_shared<platform::FileDescriptor>(std::move(client));
    if (!detach([this, shared_client] { serve(std::move(*shared_client)); }, ClosedUnanswered))
        --connections_;
}

std::optional<std::pair<std::uint16_t, bool>> AppRunner::running_server()
{
    std::lock_guard lock(mutex_);
    if (turned_off_ || state_ != AppState::running || !internal_port_ || !child_ || !child_->running())
        return std::nullopt;
    return std::pair{*internal_port_, ipv6_};
}

void AppRunner::relay(platform::FileDescriptor client, std::uint16_t port, bool ipv6)
{
    relay_->connect_and_relay(std::move(client), port, ipv6 ? platform::IpFamily::v6 : platform::IpFamily::v4);
}

void AppRunner::serve(platform::FileDescriptor client)
{
    last_activity_ = steady_now_ns();
    const base::Result<void> started = ensure_started();
    std::string reason;
    if (started) {
        std::optional<std::uint16_t> port;
        bool ipv6 = false;
        {
            // Read again under the lock, as a stop may have come since ensure_started returned;
            // the port is then empty and the client gets the 502 page.
            std::lock_guard lock(mutex_);
            port = internal_port_;
            ipv6 = ipv6_;
        }
        if (port) {
            relay(std::move(client), *port, ipv6);
            return;
        }
        reason = "the server isn't answering on port ?";
    } else {
        reason = started.error();
    }
    answer_bad_gateway(std::move(client), reason);
}

void AppRunner::answer_unreachable(platform::FileDescriptor client, std::uint16_t port, bool foreign)
{
    // The thread takes the runner only from a weak pointer: a copy made here could be the last
    // one, and the loop can't end itself.
    ++threads_;
    auto started =
        start_detached_thread([this, weak = weak_from_this(), client = std::move(client), port, foreign]() mutable {
            const std::shared_ptr<AppRunner> self = weak.lock();
            if (!self)
                return;  // the runner went meanwhile; the client just closes
            answer_bad_gateway(std::move(client),
                               foreign ? port_held_by_another_user(port)
                                       : "the server isn't answering on port " + std::to_string(port));
            --threads_;
        });
    if (started)
        return;
    --threads_;
    --connections_;
    note_no_thread(ClosedUnanswered, started.error());
}

void AppRunner::answer_bad_gateway(platform::FileDescriptor client, const std::string& cause)
{
    std::string name;
    {
        std::lock_guard lock(mutex_);
        name = spec_.name;
    }
    platform::send_and_close(std::move(client), bad_gateway_page(name, cause, log_path_));
    last_activity_ = steady_now_ns();
    --connections_;
}

// Callers that meet a start under way wait on changed_ and then look at the state afresh, so one
// start serves them all. A failed start is repeated only after retry_at_; until then its error is
// given at once. The lock is let go while run_app works, so stop and update can step in; what they
// left in turned_off_ and restart_wanted_ is judged when it returns.
base::Result<void> AppRunner::ensure_started()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        if (turned_off_)
            return base::failed(std::string(AppTurnedOff));
        if (state_ == AppState::starting) {
            changed_.wait(lock);
            continue;
        }
        if (state_ == AppState::running && child_ && child_->running())
            return base::succeeded();
        if (state_ == AppState::failed && steady_now_ns() < retry_at_)
            return base::failed(error_);
        if (child_ || internal_port_)
            stop_locked();
        // The server before this one may still listen on the port while it ends.
        if (ending_ > 0) {
            changed_.wait(lock);
            continue;
        }
        move_taken_port_locked();
        const std::optional<std::uint16_t> port = own_port_locked();
        // Set before the lock is let go, so that others wait instead of starting a second server.
        // The spec is copied because update may replace spec_ during the start, and
        // restart_wanted_ then marks only changes newer than the copy.
        state_ = AppState::starting;
        restart_wanted_ = false;
        const AppSpec spec = spec_;
        lock.unlock();

        base::Result<StartedServer> started = port
            ? run_app(spec, *port)
            : base::failed("there's no free port from " + std::to_string(context_.first_internal_port) + " upwards");

        lock.lock();
        if (started && !turned_off_ && !restart_wanted_) {
            child_ = std::move(started->process);
            internal_port_ = port;
            ipv6_ = started->ipv6;
            command_text_ = started->label;
            state_ = AppState::running;
            started_at_ = steady_now_ns();
            error_.clear();
            changed_.notify_all();
            return base::succeeded();
        }
        const std::string failure = started ? std::string() : started.error();
        std::string reason;
        // Being turned off beats a wanted restart. A restart leaves the state sleeping with no
        // retry delay, so a caller that waited starts the new spec, while this one tells its
        // client to reload.
        const bool restart = restart_wanted_ && !turned_off_;
        if (restart) {
            restart_wanted_ = false;
            state_ = AppState::sleeping;
            reason = "the project's settings changed while it was starting; reload the page";
        } else {
            state_ = turned_off_ ? AppState::sleeping : AppState::failed;
            error_ = turned_off_ ? std::string() : failure;
            retry_at_ = steady_now_ns() + AppRetryDelayNs;
            reason = turned_off_ ? std::string(AppTurnedOff) : failure;
        }
        // Counted before the lock goes, since the unwanted server may still listen on the port:
        // whoever wakes sees ending_ and waits for the second notice.
        if (started)
            ++ending_;
        changed_.notify_all();
        lock.unlock();
        if (started) {
            started->process.reset();  // ends a program started meanwhile before the port is used again
            lock.lock();
            --ending_;
            changed_.notify_all();
        }
        return base::failed(std::move(reason));
    }
}

void AppRunner::start_in_background()
{
    {
        std::lock_guard lock(mutex_);
        if (turned_off_ || state_ != AppState::sleeping)
            return;
    }
    (void)detach([this] { (void)ensure_started(); }, "the app wasn't started ahead of its first connection");
}

std::optional<std::uint16_t> AppRunner::own_port_locked()
{
    // The port is kept through sleep and restarts, until it is found taken or the runner goes.
    // Empty when none is free, and tried again at the next call.
    if (!own_port_)
        own_port_ = context_.ports->take({context_.first_internal_port, LoopbackRangeSize}, context_.port_check);
    return own_port_;
}

// For when no server of this runner runs. One that is still ending would make its own port look
// taken, so nothing moves while ending_ is above 0.
void AppRunner::move_taken_port_locked()
{
    // The app couldn't listen there, and the relay sends nothing to another user's listener.
    if (!own_port_ || ending_ > 0 || context_.port_check(*own_port_))
        return;
    context_.ports->release(*own_port_);
    own_port_.reset();
    (void)own_port_locked();
}

std::optional<std::uint16_t> AppRunner::server_port()
{
    std::lock_guard lock(mutex_);
    return own_port_;
}

// Puts the app to sleep at once and leaves the ending of its process to a thread, because that can
// take time and the caller holds the mutex. error_ stays as it is, for the caller to set or clear.
void AppRunner::stop_locked()
{
    std::shared_ptr<ChildProcess> child(std::move(child_));
    internal_port_.reset();
    state_ = AppState::sleeping;
    changed_.notify_all();
    if (!child)
        return;
    // The detached stopper holds the runner, so it can say when the port is quiet again.
    ++ending_;
    auto end = [this, child, apache = spec_.kind == AppKind::apache]() mutable {
        // httpd asked to stop removes its pid file; the next one started over a killed one's
        // warns of an unclean shutdown.
        if (apache)
            child->ask_to_end(AppApacheStopGrace);
        else
            child->terminate();
        // The process is let go before ending_ falls, as a waiter may start a server on the port
        // straight away.
        child.reset();
        std::lock_guard lock(mutex_);
        --ending_;
        changed_.notify_all();
    };
    if (!detach(end, "the app's server is ended on the caller's thread")) {
        --ending_;
        child->terminate();
    }
}

void AppRunner::stop()
{
    std::lock_guard lock(mutex_);
    turned_off_ = true;
    stop_locked();
}

void AppRunner::stop_and_wait()
{
    stop();
    const auto deadline = std::chrono::steady_clock::now() + StopWaitLimit;
    // threads_ covers the threads that end servers, so their work is waited for as well; after 10
    // seconds it returns whatever is left.
    while ((threads_ > 0 || connections_ > 0) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(StopWaitStep);
}

void AppRunner::check(std::int64_t now, std::int64_t idle_seconds)
{
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        if (turned_off_)
            return;
        // The server ended by itself. An early end counts as a failed start and gets the retry
        // delay; a later one leaves the app asleep, ready for the next connection.
        if (state_ == AppState::running && child_ && !child_->running()) {
            const bool quick = now - started_at_ < AppQuickStopNs;
            error_ =
                command_text_ + " stopped" + (quick ? " right after starting" : "") + ":\n" + app_log_tail(log_path_);
            stop_locked();
            if (quick) {
                // After stop_locked, which sets the state to sleeping.
                state_ = AppState::failed;
                retry_at_ = now + AppRetryDelayNs;
            }
            return;
        }
        if (state_ == AppState::running) {
            std::error_code code;
            const std::uintmax_t size = std::filesystem::file_size(log_path_, code);
            // Emptied in place and not deleted, as the running server goes on writing to it.
            if (!code && size > AppLogLimit)
                std::filesystem::resize_file(log_path_, 0, code);
            if (!spec_.keep_running && !in_use_locked(now, idle_seconds))
                stop_locked();
            return;
        }
        if (state_ != AppState::starting)
            move_taken_port_locked();
        wake = state_ == AppState::sleeping && spec_.keep_running;
    }
    // Outside the block above, because start_in_background takes the mutex itself and a std::mutex
    // can't be locked twice by one thread.
    if (wake)
        start_in_background();
}

bool AppRunner::in_use_locked(std::int64_t now, std::int64_t idle_seconds)
{
    if (connections_ > 0 || now - last_activity_ < idle_seconds * 1'000'000'000)
        return true;
    // nginx reaches a running server straight on its port: a connection there is traffic too.
    if (internal_port_ && platform::port_has_connection(*internal_port_)) {
        last_activity_ = now;
        return true;
    }
    return false;
}

void AppRunner::update(AppSpec spec)
{
    bool restart_backend = false;
    {
        std::lock_guard lock(mutex_);
        // Compared before the move, which overwrites the old spec. The new one is stored either
        // way, so a changed keep_running takes effect.
        const bool same = runs_the_same(spec, spec_);
        spec_ = std::move(spec);
        if (same)
            return;
        error_.clear();
        if (state_ == AppState::starting) {
            // The start can't be called back from here; ensure_started drops its server when it
            // returns.
            restart_wanted_ = true;
        } else if (state_ == AppState::running || state_ == AppState::failed) {
            stop_locked();
            // Only Apache starts again at once; another app waits for its next connection, or for
            // check when keep_running is set.
            restart_backend = spec_.kind == AppKind::apache;
        }
    }
    if (restart_backend)
        start_in_background();
}

AppState AppRunner::state()
{
    std::lock_guard lock(mutex_);
    return state_;
}

AppSpec AppRunner::spec()
{
    std::lock_guard lock(mutex_);
    return spec_;
}

AppRunStatus AppRunner::status()
{
    std::lock_guard lock(mutex_);
    AppRunStatus status;
    status.state = app_state_name(state_);
    status.port = front_->port;
    status.connections = connections_.load();
    status.log = log_path_;
    status.internal_port = internal_port_;
    if (child_)
        status.pid = child_->pid();
    // The command outlives its server, so a sleeping app still shows its last one.
    status.command = command_text_;
    status.error = error_;
    return status;
}

}  // namespace zephrakon::service

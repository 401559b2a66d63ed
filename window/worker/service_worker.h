#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/requests.h"
#include "window/shell/ui_language.h"
#include "window/worker/command.h"
#include "window/worker/snapshot.h"

// The window's one connection to the service for its pages. Its thread works in passes: take the
// queued commands, connect (or start the service), run them, refresh the snapshot and post one
// message to the window. It never touches a window; the UI thread collects the results with
// take_snapshot. Builders and take_snapshot run on the UI thread.
namespace zephrakon::window {

// Posts the worker's message to the window; false when the window is gone. Any thread.
using WindowPost = std::function<bool(std::uint32_t message)>;

class ServiceWorker {
public:
    // Shared with the refresh thread: one online refresh of the runtime list at a time.
    struct RefreshBox {
        std::mutex mutex;
        bool running = false;
        bool done = false;
        std::optional<nlohmann::json> result;
        std::string error;
    };
    // Shared with the side threads.
    struct SideBox {
        std::mutex mutex;
        std::set<std::string> in_flight;  // the method and parameters of those sent once at a time, out now
        std::vector<MethodResult> results;
    };

    // Starts the thread; its first pass begins at once.
    ServiceWorker(WindowPost window, std::uint32_t message, UiLanguage language);
    ServiceWorker(const ServiceWorker&) = delete;
    ServiceWorker& operator=(const ServiceWorker&) = delete;
    ~ServiceWorker();

    // Ends the thread after the pass under way; commands not taken are dropped. UI thread.
    void stop();
    // The window was made again (a language change): posts to the new one at once.
    void attach_window(WindowPost window, UiLanguage language);
    // An independent copy; the one-shot fields reach only this copy.
    [[nodiscard]] Snapshot take_snapshot();
    // When the only news since the last take is the service's memory line: that line, and the
    // news is taken (the snapshot's other parts are as last taken). None otherwise. UI thread.
    [[nodiscard]] std::optional<std::string> take_memory_line();

    // Queues the command; its id comes back in the done_requests of the snapshot whose pass ran it.
    RequestId push_command(Command command);

    // Whether any reply, result or queued command the worker still holds contains the text (its
    // snapshot, its queue and its side threads' results): tests check that a secret is gone.
    [[nodiscard]] bool holds_text(std::string_view text);

    // Builders: one command each, in the queue's order. Those whose outcome a page waits for
    // return the command's id, which its result record or the done_requests of a snapshot names.
    RequestId set_project_on(std::string_view name, bool on);
    RequestId set_keep_running(std::string_view name, bool keep);
    RequestId use_version(std::string_view name, std::string_view key, std::optional<std::string> value);
    void database_login(std::string_view name);
    void add_folder(std::string_view folder);
    // The download's progress text goes by `label` in the snapshot's download_texts.
    RequestId install_runtimes(DownloadAsker asker, std::string_view label,
                               std::vector<std::pair<std::string, std::string>> pairs);
    // `change` is a shared-sites change (client::requests::shared_*).
    RequestId set_shared(client::Request change);
    void shared_login();
    void list_templates();
    void create_project(std::string_view template_id, std::string_view name, std::string_view parent,
                        const std::map<std::string, std::optional<std::string>>& versions);
    // true: the online refresh on a thread of its own; false: the cached list through the queue.
    void load_runtime_list(bool refresh);
    void set_settings_open(bool open);
    RequestId remove_runtime(std::string_view name, std::string_view version);
    RequestId set_default_runtime(std::string_view name, std::optional<std::string> series);
    void cancel_job(std::int64_t job_id);
    RequestId get_php(std::string_view series, std::string_view label);
    RequestId set_php(nlohmann::json params);
    RequestId php_ini_files(std::string_view series, bool final_ini);
    RequestId set_project_php(std::string_view name, nlohmann::json params);
    RequestId web_settings(std::string_view name, nlohmann::json params);
    // Whether a slow request is sent while an identical one (the same method and parameters) is
    // still out on its side thread.
    enum class Repeat : std::uint8_t { always, not_while_out };
    // A request of client/requests.h whose reply lands in the snapshot's method results under its
    // id. A slow one runs on a side thread; with Repeat::not_while_out it is not sent while an
    // identical one is out there, and the id is then 0. Every other one is queued.
    RequestId send(client::Request request, Repeat repeat = Repeat::always);
    void list_runtimes();
    void check_update();
    void cancel_update();
    void select_project(std::string_view name);
    void start_service();
    void refresh();
    void stop_service();

private:
    struct ThreadState;
    struct Pass;

    void run(std::stop_token stop);
    void set_state(ConnectionState state, std::string text);
    // The caller holds mutex_. The snapshot changed beyond its memory line.
    void notify_window();
    // The caller holds mutex_. Only the snapshot's memory line changed.
    void notify_window_of_memory();
    bool connect(ThreadState& thread);
    void request_runtime_list(ThreadState& thread, Pass& pass);
    void start_runtime_refresh();
    // False when the request was not sent: one just like it is out and it goes once at a time.
    bool request_thread(client::Request request, Repeat repeat, RequestId id);
    void wake();
    [[nodiscard]] std::string lost_text() const;

    // Passes (service_worker_pass.cc, service_worker_commands.cc).
    void run_pass(ThreadState& thread, std::vector<Command>& commands);
    void run_command(ThreadState& thread, Pass& pass, const Command& command);
    // The language a command's outcome is told in and the lost-connection text, fixed as it starts.
    struct Wording {
        UiLanguage language;
        std::string lost;
    };
    // A change request: true on success, else the pass's error names the subject and the reason.
    bool change(ThreadState& thread, Pass& pass, const Wording& wording, const client::Request& request,
                std::string_view subject);
    // One step per command or group of commands; each fills the pass or the snapshot as the command asks.
    void run_project_setting(ThreadState& thread, Pass& pass, const Command& command, const Wording& wording);
    void run_login(ThreadState& thread, Pass& pass, const Command& command, const Wording& wording);
    void run_add_folder(ThreadState& thread, Pass& pass, const Command& command, const Wording& wording);
    void run_set_shared(ThreadState& thread, Pass& pass, const Command& command, const Wording& wording);
    void run_list_templates(ThreadState& thread, const Wording& wording);
    void run_create_project(ThreadState& thread, const Command& command, const Wording& wording);
    void run_remove_runtime(ThreadState& thread, Pass& pass, const Command& command, const Wording& wording);
    void run_set_default_runtime(ThreadState& thread, Pass& pass, const Command& command, const Wording& wording);
    void run_unread_request(ThreadState& thread, const Command& command);
    void run_php(ThreadState& thread, Pass& pass, const Command& command, const Wording& wording);
    void run_php_ini_files(ThreadState& thread, Pass& pass, const Command& command, const Wording& wording);
    void run_web_settings(ThreadState& thread, Pass& pass, const Command& command, const Wording& wording);
    void run_send(ThreadState& thread, Pass& pass, const Command& command, const Wording& wording);
    void run_list_runtimes(ThreadState& thread, Pass& pass);
    void install(ThreadState& thread, Pass& pass, const Command& command);
    void refresh_state(ThreadState& thread, Pass& pass);
    void track_downloads(ThreadState& thread, Pass& pass);
    void after_downloads(ThreadState& thread, Pass& pass);
    void poll_create_job(ThreadState& thread, Pass& pass);
    void copy_into_snapshot(ThreadState& thread, Pass& pass);
    void copy_memory_line(const Pass& pass);
    bool stop_requested_service(ThreadState& thread);

    WindowPost window_;
    std::uint32_t message_;
    std::atomic<std::uint8_t> language_;
    std::mutex mutex_;  // guards queue_, last_request_, snapshot_, window_ and pending_
    std::shared_ptr<std::mutex> wake_mutex_ = std::make_shared<std::mutex>();
    std::condition_variable_any wake_;
    std::deque<Command> queue_;
    RequestId last_request_ = 0;
    Snapshot snapshot_;
    bool pending_ = false;
    bool memory_only_ = false;  // the news pending is the memory line alone
    std::shared_ptr<RefreshBox> refresh_box_ = std::make_shared<RefreshBox>();
    std::shared_ptr<SideBox> side_box_ = std::make_shared<SideBox>();
    std::jthread thread_;  // started last, joined first
};

}  // namespace zephrakon::window

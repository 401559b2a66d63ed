#include <algorithm>
#include <chrono>
#include <csignal>
#include <system_error>
#include <thread>

#include "core/files/file_io.h"
#include "core/net/http_probe.h"
#include "core/settings/data_folder.h"
#include "platform/process/process_tree.h"
#include "service/web/web_service.h"

// The rollout of a new nginx.conf: write it beside the running one, have nginx test it, move it
// in, reload the running nginx or start one, and wait until nginx answers with it alone.
namespace zephrakon::service {
using namespace core;

namespace {

// No project can be named under .invalid, so only the default server answers this host.
constexpr std::string_view CheckHost = "zephrakon-check.invalid";
constexpr std::string_view ConfigIdPath = "/.zephrakon/config-id";
constexpr std::chrono::seconds ProbeWindow{5};
constexpr int ProbeStreak = 5;
constexpr std::chrono::milliseconds ProbePause{2};
constexpr std::chrono::seconds StartRetry{10};

// The workers of the configuration before a reload, each held through a pidfd so that no signal
// reaches a process that got its id later.
struct OldWorker {
    platform::ProcessStatus status;
    platform::FileDescriptor pidfd;
};

std::vector<OldWorker> hold_old_workers(const std::vector<platform::ProcessStatus>& workers)
{
    std::vector<OldWorker> held;
    for (const platform::ProcessStatus& worker : workers) {
        if (std::optional<platform::FileDescriptor> pidfd = platform::pin_process(worker))
            held.push_back({worker, std::move(*pidfd)});
    }
    return held;
}

// A worker of the configuration before a reload keeps taking connections until it is told to
// finish; from then on its title says it is shutting down and its listening sockets are closed.
bool takes_connections(const OldWorker& worker)
{
    const std::optional<platform::ProcessStatus> now = platform::read_process_status(worker.status.pid);
    if (!now || now->start_ticks != worker.status.start_ticks || now->state == 'Z')
        return false;
    const std::optional<std::string> title = platform::process_title(worker.status.pid);
    return title && !title->empty() && title->find("shutting down") == std::string::npos;
}

// Once a worker answers with the new id, the master has read the new text and started its
// workers. It tells the old ones to finish only after a fixed pause, which every change would
// wait out; SIGQUIT now is the same graceful end (they close their listening sockets and finish
// the requests they have), and the new workers take every connection from then on.
void finish_old_workers(const std::vector<OldWorker>& old_workers)
{
    for (const OldWorker& worker : old_workers)
        (void)platform::signal_pinned(worker.pidfd, SIGQUIT);
}

// Five answers in a row that carry the new id, within five seconds, and none of the workers that
// served before left taking connections: a request for a new name can't reach the old workers.
bool proves_live(std::uint16_t http_port, const std::string& config_id, const std::vector<OldWorker>& old_workers)
{
    const auto deadline = std::chrono::steady_clock::now() + ProbeWindow;
    int streak = 0;
    bool told_to_finish = false;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::optional<std::string> body =
            http_probe(http_port, CheckHost, ConfigIdPath, std::chrono::milliseconds(1000));
        streak = (body && *body == config_id) ? streak + 1 : 0;
        if (streak > 0 && !told_to_finish) {
            finish_old_workers(old_workers);
            told_to_finish = true;
        }
        if (streak >= ProbeStreak && std::none_of(old_workers.begin(), old_workers.end(), takes_connections))
            return true;
        std::this_thread::sleep_for(ProbePause);
    }
    return false;
}

}  // namespace

bool WebService::roll_out_locked(const std::string& text, const std::string& config_id, const PortDecision& ports)
{
    std::error_code ignored;
    std::filesystem::create_directories(site_logs_folder(web_folder_), ignored);
    std::filesystem::create_directories(web_temp_folder(web_folder_), ignored);
    if (auto written = write_text_file(web_folder_ / "nginx.next.conf", text); !written) {
        problems_.note(written.error());
        return false;
    }
    // A refused text leaves the running nginx and its nginx.conf untouched, and isn't tested again.
    if (const base::Result<void> tested = test_nginx_config(place(), "nginx.next.conf"); !tested) {
        applied_.refused_conf = text;
        applied_.refused_error = "nginx refused the new settings, so the old ones stay: " + tested.error();
        problems_.note(applied_.refused_error);
        return false;
    }
    applied_.refused_conf.clear();
    if (ports.moved)
        drop_nginx_locked();
    applied_.serving_ports = ports.ports;
    applied_.taken_ports = ports.taken;
    applied_.asked_ports = ports.requested;
    std::filesystem::rename(web_folder_ / "nginx.next.conf", web_folder_ / "nginx.conf", ignored);
    if (ignored) {
        problems_.note("can't replace nginx.conf: " + system_error_text(ignored));
        return false;
    }
    // The workers of the configuration nginx runs now, which must stop taking connections.
    const std::vector<OldWorker> old_workers = hold_old_workers(
        front_.process ? platform::children_of(front_.process->pid()) : std::vector<platform::ProcessStatus>{});
    if (!reload_or_start_nginx_locked())
        return false;
    // An nginx that never answers with the new configuration is not serving it.
    if (!proves_live(applied_.serving_ports->http_port, config_id, old_workers)) {
        problems_.note("nginx didn't answer with the new settings within 5 seconds");
        applied_.conf.clear();
        return false;
    }
    applied_.conf = text;
    return true;
}

bool WebService::reload_or_start_nginx_locked()
{
    if (front_.process) {
        // Straight to the master the service owns: `nginx -s reload` would read the whole
        // configuration once more only to find it. The test before has read this text, and the
        // live probe after tells whether the master took it.
        if (!front_.process->hang_up()) {
            front_.error = "nginx didn't reload: it isn't running";
            return false;
        }
        front_.error.clear();
        return true;
    }
    base::Result<std::unique_ptr<ChildProcess>> started = start_nginx(place());
    front_.process = started ? std::move(*started) : nullptr;
    if (!front_.process) {
        front_.error = started.error();
        front_.retry_at = std::chrono::steady_clock::now() + StartRetry;
        applied_.serving_ports.reset();
        return false;
    }
    front_.error.clear();
    front_.started_at = std::chrono::steady_clock::now();
    return true;
}

}  // namespace zephrakon::service

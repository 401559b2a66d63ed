#include <chrono>
#include <system_error>
#include <thread>

#include "core/files/file_io.h"
#include "core/net/http_probe.h"
#include "core/settings/data_folder.h"
#include "service/web/web_service.h"

// The rollout of a new nginx.conf: write it beside the running one, have nginx test it, move it
// in, reload the running nginx or start one, and wait until nginx answers with it.
namespace zephrakon::service {
using namespace core;

namespace {

// No project can be named under .invalid, so only the default server answers this host.
constexpr std::string_view kCheckHost = "zephrakon-check.invalid";
constexpr std::string_view kConfigIdPath = "/.zephrakon/config-id";
constexpr std::chrono::seconds kProbeWindow{5};
constexpr int kProbeStreak = 5;
constexpr std::chrono::seconds kStartRetry{10};

// Five answers in a row that carry the new id, within five seconds.
bool proves_live(std::uint16_t http_port, const std::string& config_id)
{
    const auto deadline = std::chrono::steady_clock::now() + kProbeWindow;
    int streak = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::optional<std::string> body =
            http_probe(http_port, kCheckHost, kConfigIdPath, std::chrono::milliseconds(1000));
        streak = (body && *body == config_id) ? streak + 1 : 0;
        if (streak >= kProbeStreak)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

bool WebService::roll_out_locked(const std::string& text, const std::string& config_id, const PortDecision& ports)
{
    std::string error;
    std::error_code ignored;
    std::filesystem::create_directories(site_logs_folder(web_folder_), ignored);
    std::filesystem::create_directories(web_temp_folder(web_folder_), ignored);
    if (auto written = write_text_file(web_folder_ / "nginx.next.conf", text); !written) {
        error = written.error();
        last_error_ = error;
        return false;
    }
    // A refused text leaves the running nginx and its nginx.conf untouched, and isn't tested again.
    if (const Result<void> tested = test_nginx_config(place(), "nginx.next.conf"); !tested) {
        refused_conf_ = text;
        refused_error_ = "nginx refused the new settings, so the old ones stay: " + tested.error();
        last_error_ = refused_error_;
        return false;
    }
    refused_conf_.clear();
    if (ports.moved)
        drop_nginx_locked();
    serving_ports_ = ports.ports;
    taken_ports_ = ports.taken;
    asked_ports_ = ports.requested;
    std::filesystem::rename(web_folder_ / "nginx.next.conf", web_folder_ / "nginx.conf", ignored);
    if (ignored) {
        last_error_ = "can't replace nginx.conf: " + system_error_text(ignored);
        return false;
    }
    if (!reload_or_start_nginx_locked())
        return false;
    // An nginx that never answers with the new configuration is not serving it.
    if (!proves_live(serving_ports_->http_port, config_id)) {
        last_error_ = "nginx didn't answer with the new settings within 5 seconds";
        applied_conf_.clear();
        return false;
    }
    applied_conf_ = text;
    return true;
}

bool WebService::reload_or_start_nginx_locked()
{
    if (nginx_) {
        const std::filesystem::path log = nginx_signal_log(web_folder_);
        const Result<std::uint32_t> exit_code = run_nginx(place(), {"-c", "nginx.conf", "-s", "reload"}, log);
        if (!exit_code || *exit_code != 0) {
            const std::string why = exit_code ? std::string() : exit_code.error();
            nginx_error_ = "nginx didn't reload: " + (why.empty() ? nginx_log_tail(log) : why);
            return false;
        }
        nginx_error_.clear();
        return true;
    }
    Result<std::unique_ptr<ChildProcess>> started = start_nginx(place());
    nginx_ = started ? std::move(*started) : nullptr;
    if (!nginx_) {
        nginx_error_ = started.error();
        retry_at_ = std::chrono::steady_clock::now() + kStartRetry;
        serving_ports_.reset();
        return false;
    }
    nginx_error_.clear();
    started_at_ = std::chrono::steady_clock::now();
    return true;
}

}  // namespace zephrakon::service

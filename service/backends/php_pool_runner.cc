#include "service/backends/php_pool_runner.h"

#include <algorithm>
#include <system_error>

#include "core/encodings/text_paths.h"
#include "core/php/php_ini_text.h"

namespace zephrakon::service {
using namespace core;

namespace {

// The access log's size: 0 when it is missing, -1 when its status can't be read.
std::intmax_t access_log_size_now(const std::filesystem::path& log)
{
    std::error_code error;
    std::filesystem::file_status status = std::filesystem::status(log, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return 0;
    if (error)
        return -1;
    std::uintmax_t size = std::filesystem::file_size(log, error);
    if (error)
        return -1;
    return static_cast<std::intmax_t>(size);
}

}  // namespace

std::string_view pool_state_name(PoolState state)
{
    switch (state) {
    case PoolState::sleeping:
        return "sleeping";
    case PoolState::running:
        return "running";
    case PoolState::failed:
        return "failed";
    }
    return "sleeping";
}

PhpPoolRunner::PhpPoolRunner(PhpPoolPlan plan, std::vector<std::unique_ptr<platform::Listener>> listeners,
                             std::filesystem::path ini_path, std::filesystem::path access_log)
    : plan_(std::move(plan))
    , listeners_(std::move(listeners))
    , ini_path_(std::move(ini_path))
    , access_log_(std::move(access_log))
    , access_log_size_(access_log_size_now(access_log_))
{
}

PhpPoolRunner::~PhpPoolRunner()
{
    stop_workers();
}

bool PhpPoolRunner::start_due(std::int64_t now) const
{
    return state_ != PoolState::running && now >= retry_at_;
}

void PhpPoolRunner::start(std::int64_t now)
{
    if (state_ == PoolState::running || now < retry_at_)
        return;
    start_all(now);
}

std::size_t PhpPoolRunner::worker_count() const
{
    if (listeners_.empty())
        return 0;
    return plan_.workers == 0 ? listeners_.size() : plan_.workers;
}

void PhpPoolRunner::start_all(std::int64_t now)
{
    for (std::size_t slot = 0; slot < worker_count(); ++slot) {
        if (const auto started = start_worker(slot, now); !started) {
            fail(now, started.error());
            return;
        }
    }
    state_ = PoolState::running;
    last_activity_ = now;
}

base::Result<void> PhpPoolRunner::start_worker(std::size_t slot, std::int64_t now)
{
    std::optional<std::filesystem::path> program = find_php_cgi(plan_.php_folder);
    if (!program)
        return base::failed("php-cgi is missing from " + path_to_utf8(plan_.php_folder));
    ProcessRequest request;
    request.program = *program;
    request.args = {"-c", "php.ini"};
    // The relative "php.ini" names the pool's own file.
    request.working_dir = ini_path_.parent_path();
    PhpEnvironmentChanges environment = php_ini_only_environment();
    request.env_unset = std::move(environment.unset);
    request.env_set = std::move(environment.set);
    request.env_set.insert(request.env_set.end(),
                           {{"PHP_FCGI_CHILDREN", std::string(PhpFcgiChildren)},
                            {"PHP_FCGI_MAX_REQUESTS", std::string(PhpFcgiMaxRequests)}});
    // The slots take the ports in turn: with one port, every worker accepts on it.
    request.stdin_fd = listeners_[slot % listeners_.size()]->socket.get();
    // Asked rather than killed: php-cgi's parent ends its group, the serving child with it, on
    // SIGTERM, whereas a killed parent would leave its child serving.
    request.end_with_thread = end_with_thread_ == EndWithThread::no ? EndWithThread::no : EndWithThread::asked;
    request.ledger = ledger_;
    ZEPH_TRY(auto process, start_process(request));
    workers_.push_back(PoolWorker{slot, std::move(process), now});
    return base::succeeded();
}

void PhpPoolRunner::fail(std::int64_t now, const std::string& what)
{
    stop_workers();
    state_ = PoolState::failed;
    error_ = what;
    retry_at_ = now + PoolRetryDelayNs;
    quick_exits_.clear();
}

void PhpPoolRunner::stop_workers()
{
    for (PoolWorker& worker : workers_)
        worker.process->terminate();
    workers_.clear();
}

void PhpPoolRunner::collect_exits(std::int64_t now)
{
    last_exit_code_.reset();
    for (auto worker = workers_.begin(); worker != workers_.end();) {
        if (worker->process->running()) {
            ++worker;
            continue;
        }
        std::uint32_t code = worker->process->exit_code().value_or(1);
        last_exit_code_ = static_cast<std::int32_t>(code);
        // A php-cgi that ends with 0 ended as asked, not a crash, however busy the pool was.
        if (code != 0 && now - worker->started_at <= PoolQuickExitNs)
            quick_exits_.push_back(now);
        // Released at once: a parent that died leaves its child in the group, still accepting on
        // the port, and that child goes before the replacement starts.
        worker = workers_.erase(worker);
    }
}

void PhpPoolRunner::note_access_log(std::int64_t now)
{
    std::intmax_t size = access_log_size_now(access_log_);
    if (size < 0 || size == access_log_size_)
        return;
    last_activity_ = now;
    access_log_size_ = size;
    if (static_cast<std::uintmax_t>(size) > PoolAccessLogLimit) {
        std::error_code error;
        std::filesystem::resize_file(access_log_, 0, error);
        if (!error)
            access_log_size_ = 0;
    }
}

void PhpPoolRunner::check(std::int64_t now, std::int64_t idle_seconds)
{
    note_access_log(now);
    collect_exits(now);
    std::erase_if(quick_exits_, [now](std::int64_t at) { return now - at > PoolQuickExitWindowNs; });

    if (quick_exits_.size() >= PoolQuickExitsToFail) {
        fail(now,
             "php-cgi stops right after starting (exit " + std::to_string(last_exit_code_.value_or(-1)) + "); see " +
                 plan_.name + ".php-errors.log");
        return;
    }

    if (state_ == PoolState::running) {
        for (std::size_t slot = 0; slot < worker_count(); ++slot) {
            bool has_worker = std::any_of(workers_.begin(), workers_.end(),
                                          [slot](const PoolWorker& worker) { return worker.slot == slot; });
            if (has_worker)
                continue;
            if (const auto started = start_worker(slot, now); !started) {
                fail(now, started.error());
                return;
            }
        }
    }

    if (state_ == PoolState::running && !plan_.keep_running && last_activity_ &&
        now - *last_activity_ >= idle_seconds * 1'000'000'000) {
        bool open_connection = std::any_of(listeners_.begin(), listeners_.end(), [](const auto& listener) {
            return platform::port_has_connection(listener->port);
        });
        if (open_connection) {
            last_activity_ = now;
        } else {
            stop_workers();
            state_ = PoolState::sleeping;
        }
    }

    if (plan_.keep_running && state_ != PoolState::running && now >= retry_at_)
        start_all(now);
}

std::vector<const platform::Listener*> PhpPoolRunner::listen_sockets() const
{
    std::vector<const platform::Listener*> sockets;
    for (const auto& listener : listeners_)
        sockets.push_back(listener.get());
    return sockets;
}

std::optional<int> PhpPoolRunner::pid() const
{
    if (workers_.empty())
        return std::nullopt;
    return workers_.front().process->pid();
}

std::vector<int> PhpPoolRunner::exit_descriptors() const
{
    std::vector<int> descriptors;
    for (const PoolWorker& worker : workers_)
        descriptors.push_back(worker.process->exit_descriptor());
    return descriptors;
}

std::vector<int> PhpPoolRunner::pids() const
{
    std::vector<int> ids;
    for (const PoolWorker& worker : workers_)
        ids.push_back(worker.process->pid());
    return ids;
}

}  // namespace zephrakon::service

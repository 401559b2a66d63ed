#include "service/backends/php_pool_supervisor.h"

#include <chrono>
#include <set>

#include "platform/fs/descriptor_wait.h"

namespace zephrakon::core {

std::int64_t steady_now_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

PhpPoolSupervisor::PhpPoolSupervisor(std::filesystem::path web_folder, std::int64_t idle_seconds)
    : pools_(std::move(web_folder)), idle_seconds_(idle_seconds)
{
    pools_.set_end_with_thread(EndWithThread::yes);
    thread_ = std::thread([this] { run(); });
}

PhpPoolSupervisor::~PhpPoolSupervisor()
{
    stopping_ = true;
    thread_.join();
    std::lock_guard guard(lock_);
    pools_.stop();
}

void PhpPoolSupervisor::reload(const std::vector<PhpPoolPlan>& plans)
{
    std::lock_guard guard(lock_);
    pools_.reload(plans, steady_now_ns());
}

nlohmann::json PhpPoolSupervisor::status()
{
    std::lock_guard guard(lock_);
    return pools_.status(steady_now_ns());
}

void PhpPoolSupervisor::run()
{
    std::int64_t last_check = 0;
    while (!stopping_) {
        std::vector<PhpPools::SleepingSocket> sockets;
        std::vector<PhpPools::WorkerExit> exits;
        {
            std::lock_guard guard(lock_);
            sockets = pools_.sleeping_sockets();
            exits = pools_.worker_exits();
        }
        std::vector<int> descriptors;
        for (const auto& socket : sockets)
            descriptors.push_back(socket.listener->socket.get());
        for (const auto& exit : exits)
            descriptors.push_back(exit.descriptor);
        std::vector<std::size_t> ready = platform::wait_descriptors(descriptors, std::chrono::milliseconds(200));
        std::lock_guard guard(lock_);
        std::set<PhpPoolRunner*> checked;
        for (std::size_t index : ready) {
            if (index < sockets.size()) {
                pools_.connection_waiting(sockets[index], steady_now_ns());
                continue;
            }
            const PhpPools::WorkerExit& exit = exits[index - sockets.size()];
            if (checked.insert(exit.runner.get()).second)
                pools_.worker_ended(exit, steady_now_ns(), idle_seconds_);
        }
        std::int64_t now = steady_now_ns();
        if (now - last_check >= 1'000'000'000) {
            pools_.check(now, idle_seconds_);
            last_check = now;
        }
    }
}

}  // namespace zephrakon::core

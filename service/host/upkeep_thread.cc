/*
 * Runs the service's periodic work on one background thread that shares tick_lock, tick_wake and
 * the stopping flag with whoever ends it. The loop looks at the flag before and after each wait,
 * and an exception in a pass ends that pass, not the loop.
 */
#include "service/host/upkeep_thread.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <mutex>

#include "platform/process/orphan_reaper.h"
#include "service/host/service.h"

namespace zephrakon::service {
using namespace core;

namespace {

void log_failure(const char* what)
{
    std::fprintf(stderr, "zephrakond: upkeep: %s\n", what);
    std::fflush(stderr);
}

void run_one_pass(Service& service)
{
    try {
        service.upkeep();
        // The orphans of the children's trees that ended since the last pass.
        (void)platform::reap_orphan_zombies();
    } catch (const std::exception& error) {
        log_failure(error.what());
    } catch (...) {
        log_failure("unexpected error");
    }
}

void tick_loop(Service& service)
{
    std::unique_lock guard(service.tick_lock);
    for (;;) {
        // Counted from the end of the previous pass: after a pass of 2 seconds the next one starts
        // 7 seconds after that one began.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        service.tick_wake.wait_until(guard, deadline, [&] { return service.stopping.load(); });
        if (service.stopping.load())
            return;
        guard.unlock();
        run_one_pass(service);
        guard.lock();
    }
}

void tick_thread(std::shared_ptr<Service> owner)
{
    try {
        tick_loop(*owner);
    } catch (const std::exception& error) {
        log_failure(error.what());
    } catch (...) {
        log_failure("unexpected error");
    }
}

}  // namespace

UpkeepThread::UpkeepThread(std::shared_ptr<Service> service)
    : service_(std::move(service))
    , thread_(tick_thread, service_)
{
}

UpkeepThread::~UpkeepThread()
{
    stop();
}

void UpkeepThread::stop()
{
    if (!thread_.joinable())
        return;
    {
        // Without the lock the flag could be set between the loop's check and its sleep; the
        // wake-up would then be lost and the join would last until the deadline.
        std::lock_guard guard(service_->tick_lock);
        service_->stopping.store(true);
    }
    service_->tick_wake.notify_all();
    thread_.join();
}

}  // namespace zephrakon::service

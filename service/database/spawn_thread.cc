#include "service/database/spawn_thread.h"

#include <future>

namespace zephrakon::service {

SpawnThread::SpawnThread()
    : thread_([this] { run(); })
{
}

SpawnThread::~SpawnThread()
{
    {
        std::lock_guard guard(lock_);
        ending_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void SpawnThread::run()
{
    std::unique_lock guard(lock_);
    for (;;) {
        wake_.wait(guard, [this] { return ending_ || !tasks_.empty(); });
        if (tasks_.empty())
            return;
        auto task = std::move(tasks_.front());
        tasks_.pop_front();
        guard.unlock();
        task();
        guard.lock();
    }
}

core::Result<std::unique_ptr<core::ChildProcess>> start_child(const core::ProcessRequest& request)
{
    std::string error;
    auto child = core::start_process(request, error);
    if (!child)
        return core::failed(std::move(error));
    return child;
}

core::Result<std::unique_ptr<core::ChildProcess>> SpawnThread::start(core::ProcessRequest request)
{
    std::promise<core::Result<std::unique_ptr<core::ChildProcess>>> started;
    auto result = started.get_future();
    {
        std::lock_guard guard(lock_);
        if (ending_)
            return start_child(request);
        request.end_with_thread = core::EndWithThread::yes;
        tasks_.push_back([&] { started.set_value(start_child(request)); });
    }
    wake_.notify_all();
    return result.get();
}

}  // namespace zephrakon::service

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

base::Result<std::unique_ptr<core::ChildProcess>> SpawnThread::start(core::ProcessRequest request)
{
    std::promise<base::Result<std::unique_ptr<core::ChildProcess>>> started;
    auto result = started.get_future();
    {
        std::lock_guard guard(lock_);
        if (ending_)
            return core::start_process(request);
        request.end_with_thread = core::EndWithThread::yes;
        tasks_.push_back([&] { started.set_value(core::start_process(request)); });
    }
    wake_.notify_all();
    return result.get();
}

}  // namespace zephrakon::service

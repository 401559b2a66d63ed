// The supervisor's loop hands the apps' waiting connections to their runners without holding the
// web lock, so a reload or a status request under the lock doesn't hold up a relayed request.
#include "service/web/pool_loop.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/fs/file_descriptor.h"
#include "tests/support/wait_until.h"

namespace zephrakon::service {
using namespace core;
namespace {

using namespace std::chrono_literals;

// One front socket stood in for by a pipe; `ready` notes whether another thread could have taken
// the web lock at that moment.
class LockWatchingApps : public WebApps {
public:
    explicit LockWatchingApps(std::mutex& mutex)
        : mutex_(mutex)
    {
        int ends[2];
        EXPECT_EQ(::pipe(ends), 0);
        read_end_ = platform::FileDescriptor(ends[0]);
        write_end = platform::FileDescriptor(ends[1]);
    }

    std::map<std::string, std::uint16_t> ports() const override { return {}; }
    void reload(const std::vector<WebPlanApp>&) override { }
    std::string make_error(const std::string&) const override { return {}; }
    std::unique_ptr<Watch> watch() const override
    {
        auto watch = std::make_unique<Watch>();
        watch->descriptors = {read_end_.get()};
        return watch;
    }
    void ready(const Watch&, const std::vector<std::size_t>& positions) override
    {
        char byte = 0;
        (void)::read(read_end_.get(), &byte, 1);
        bool free = false;
        std::thread other([&] {
            free = mutex_.try_lock();
            if (free)
                mutex_.unlock();
        });
        other.join();
        lock_free_at_ready = free && positions == std::vector<std::size_t>{0};
        ++readies;
    }
    void check(std::int64_t, std::int64_t) override { }
    std::map<std::string, core::AppRunStatus> status() const override { return {}; }
    void stop() override { }

    platform::FileDescriptor write_end;
    std::atomic<int> readies{0};
    std::atomic<bool> lock_free_at_ready{false};

private:
    std::mutex& mutex_;
    platform::FileDescriptor read_end_;
};

TEST(PoolLoop, AnAppsWaitingConnectionIsHandedOnWithoutTheWebLock)
{
    std::mutex mutex;
    LockWatchingApps apps(mutex);
    PoolLoopHooks hooks;
    hooks.apps = &apps;
    std::atomic<bool> stop{false};
    std::thread loop([&] { run_pool_loop(mutex, nullptr, 600, hooks, stop); });
    ASSERT_EQ(::write(apps.write_end.get(), "c", 1), 1);
    EXPECT_TRUE(test::wait_until([&] { return apps.readies > 0; }, 10s));
    EXPECT_TRUE(apps.lock_free_at_ready);
    stop = true;
    loop.join();
}

}  // namespace
}  // namespace zephrakon::service

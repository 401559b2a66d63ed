#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "base/result/result.h"
#include "core/processes/child_process.h"

// One thread that lives as long as the database service and starts its servers, so that each
// mariadbd is tied to it (PR_SET_PDEATHSIG): a killed service takes its servers with it, while the
// threads that ask for a start (relays, workers) come and go.
namespace zephrakon::service {

class SpawnThread {
public:
    SpawnThread();
    SpawnThread(const SpawnThread&) = delete;
    SpawnThread& operator=(const SpawnThread&) = delete;
    ~SpawnThread();  // ends the thread; starts asked for afterwards run on the caller's thread

    // start_process of the request, run on this thread with EndWithThread::yes; waits for it.
    // Errors: the starter's.
    [[nodiscard]] base::Result<std::unique_ptr<core::ChildProcess>> start(core::ProcessRequest request);

private:
    void run();

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;  // starts waiting for the thread
    bool ending_ = false;                      // set by the destructor
    std::thread thread_;                       // last: starts once the rest is made
};

}  // namespace zephrakon::service

#pragma once

#include <memory>
#include <thread>

namespace zephrakon::service {

struct Service;

// The upkeep thread: every 5 seconds it runs Service::upkeep and reaps the orphans of the children's
// trees that ended (the service is their subreaper), until the Service's stopping flag is
// set. It keeps a shared owner of the Service while it runs. A failure in one pass is logged to
// standard error and the next pass runs as usual. stop() (or the destructor) sets the flag, wakes
// the thread and joins it, so an early return from the start-up never leaves it running.
class UpkeepThread {
public:
    explicit UpkeepThread(std::shared_ptr<Service> service);
    UpkeepThread(const UpkeepThread&) = delete;
    UpkeepThread& operator=(const UpkeepThread&) = delete;
    ~UpkeepThread();

    // Idempotent; main thread.
    void stop();

private:
    std::shared_ptr<Service> service_;  // the record whose flag and wake-up the thread waits on
    std::thread thread_;                // joinable until stop()
};

}  // namespace zephrakon::service

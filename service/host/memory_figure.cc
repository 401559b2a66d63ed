#include "service/host/memory_figure.h"

#include "platform/process/own_process.h"

namespace zephrakon::service {

MemoryFigure::MemoryFigure(Reader read, std::chrono::steady_clock::duration interval)
    : read_(read ? std::move(read) : Reader(platform::own_private_memory_bytes))
    , interval_(interval)
{
}

std::optional<std::uint64_t> MemoryFigure::bytes(std::chrono::steady_clock::time_point now)
{
    std::lock_guard guard(lock_);
    if (!taken_ || now - *taken_ >= interval_ || now < *taken_) {
        figure_ = read_();
        taken_ = now;
    }
    return figure_;
}

}  // namespace zephrakon::service

#include "service/host/memory_figure.h"

#include "platform/process/own_process.h"

namespace zephrakon::service {

MemoryFigure::MemoryFigure(Reader read, std::chrono::steady_clock::duration interval, Sign sign,
                           std::chrono::steady_clock::duration longest)
    : read_(read ? read : Reader(platform::own_private_memory_bytes))  // not moved: `read` is looked at below
    , interval_(interval)
    , sign_(sign || read ? std::move(sign) : Sign(platform::own_page_counts))
    , longest_(longest)
{
}

std::optional<std::uint64_t> MemoryFigure::bytes(std::chrono::steady_clock::time_point now)
{
    std::lock_guard guard(lock_);
    if (taken_ && now >= *taken_ && now - *taken_ < interval_)
        return figure_;
    // Taken before the reading: a change between the two shows as a new sign next time.
    std::optional<std::string> sign = sign_ ? sign_() : std::nullopt;
    if (taken_ && now >= *taken_ && now - *taken_ < longest_ && sign && sign == sign_at_)
        return figure_;
    figure_ = read_();
    sign_at_ = std::move(sign);
    taken_ = now;
    return figure_;
}

}  // namespace zephrakon::service

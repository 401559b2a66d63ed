#include "core/secrets/random_bytes.h"

#include "platform/random/random.h"

namespace zephrakon::core {

Result<void> random_bytes(std::span<std::uint8_t> bytes)
{
    platform::fill_random(std::as_writable_bytes(bytes));
    return succeeded();
}

}  // namespace zephrakon::core

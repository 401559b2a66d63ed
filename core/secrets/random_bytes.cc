/*
 * Passes the caller's span, viewed as raw bytes, to the platform's random source and reports
 * success.
 */
#include "core/secrets/random_bytes.h"

#include "platform/random/random.h"

namespace zephrakon::core {

base::Result<void> random_bytes(std::span<std::uint8_t> bytes)
{
    platform::fill_random(std::as_writable_bytes(bytes));
    return base::succeeded();
}

}  // namespace zephrakon::core

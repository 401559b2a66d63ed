#include "core/secrets/random_bytes.h"

#include "platform/random/random.h"

namespace zephrakon::core {

bool random_bytes(std::span<std::uint8_t> bytes, std::string& /*error*/)
{
    platform::fill_random(std::as_writable_bytes(bytes));
    return true;
}

}  // namespace zephrakon::core

/*
 * Reduces one random byte modulo the range size: a byte of 250 gives the offset 50.
 */
#include "service/database/internal_ports.h"

#include <array>
#include <string>

#include "core/secrets/random_bytes.h"

namespace zephrakon::service {

std::uint32_t scattered_start()
{
    std::array<std::uint8_t, 1> random{};
    (void)core::random_bytes(random);
    return random[0] % InternalPortCount;
}

}  // namespace zephrakon::service

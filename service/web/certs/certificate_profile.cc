#include "service/web/certs/certificate_profile.h"

#include "core/random_bytes.h"

namespace zephrakon::core::certificate_profile {

std::optional<std::vector<std::uint8_t>> random_serial(std::string& error)
{
    std::vector<std::uint8_t> serial(16);
    if (!random_bytes(serial, error))
        return std::nullopt;
    serial[0] = static_cast<std::uint8_t>((serial[0] & 0x7E) | 0x01);
    return serial;
}

}  // namespace zephrakon::core::certificate_profile

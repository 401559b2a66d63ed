#pragma once

#include <cstdint>
#include <string>

namespace zephrakon::service {

// A server's series and the public port its clients use.
struct DatabaseServerPort {
    std::string series;
    std::uint16_t port = 0;
};

}  // namespace zephrakon::service

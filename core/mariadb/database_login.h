#pragma once

#include <cstdint>
#include <string>

namespace zephrakon::core {

// A MariaDB login as projects use it; the host is always 127.0.0.1.
struct DatabaseLogin {
    std::uint16_t port = 0;  // the series' public port (the relay's)
    std::string database;
    std::string user;
    std::string password;
};

}  // namespace zephrakon::core

#pragma once

#include <string>

// The versions of the libraries the platform layer links, as the loaded libraries report them,
// for the licences text.
namespace zephrakon::platform {

struct LibraryVersions {
    std::string libsodium;
    std::string libzip;
    std::string zlib;
    std::string openssl;
    std::string libcurl;
};

[[nodiscard]] LibraryVersions library_versions();

}  // namespace zephrakon::platform

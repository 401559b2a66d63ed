#pragma once

#include <filesystem>
#include <string>

namespace zephrakon::service {

// The installed nginx with the highest version.
struct NginxInstall {
    std::filesystem::path folder;
    std::string version;
};

}  // namespace zephrakon::service

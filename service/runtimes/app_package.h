#pragma once

#include <string>
#include <string_view>

#include "service/runtimes/runtime_list.h"

// The product's installer package: a zip container with a manifest, read by our own setup engine.
namespace zephrakon::service {

// The platform text of this build's packages, compared with the app entry's platform.
constexpr std::string_view AppPlatform = "linux-x86_64";

// How the package's file name and every address the list gives for it end.
constexpr std::string_view AppPackageExtension = ".zpk";

// "Zephrakon-<version>-x64.zpk".
[[nodiscard]] inline std::string installer_file_name(const AppRelease& release)
{
    return "Zephrakon-" + release.version + "-x64" + std::string(AppPackageExtension);
}

}  // namespace zephrakon::service

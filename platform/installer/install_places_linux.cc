#include <cstdlib>

#include "platform/installer/installer_messages.h"
#include "platform/installer/user_staging.h"

namespace zephrakon::platform {

namespace {

std::optional<std::filesystem::path> absolute_variable(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/')
        return std::nullopt;
    return std::filesystem::path(value);
}

}  // namespace

std::optional<InstallPlaces> default_install_places(const std::optional<std::filesystem::path>& prefix,
                                                    std::string& error)
{
    const auto home = absolute_variable("HOME");
    if (!home) {
        error = "no home folder (HOME)";
        return std::nullopt;
    }
    const std::filesystem::path base = prefix ? *prefix : *home / ".local";
    const auto data = absolute_variable("XDG_DATA_HOME").value_or(*home / ".local" / "share");
    auto staging = user_staging_root(error);
    if (!staging)
        return std::nullopt;
    return InstallPlaces{base / "lib" / "zephrakon", base / "bin", data / "applications",
                         data / "zephrakon-installer" / "products", *staging};
}

}  // namespace zephrakon::platform

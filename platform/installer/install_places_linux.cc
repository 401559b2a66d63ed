#include "platform/installer/install_places.h"

#include "platform/desktop/known_folders.h"
#include "platform/installer/user_staging.h"

namespace zephrakon::platform {

base::Result<InstallPlaces> default_install_places(const std::optional<std::filesystem::path>& prefix)
{
    const auto home = absolute_variable("HOME");
    if (!home)
        return base::failed("no home folder (HOME)");
    // Every place is recorded and linked to, so a relative prefix is taken from here first.
    std::error_code unresolved;
    const std::filesystem::path base = prefix ? std::filesystem::absolute(*prefix, unresolved) : *home / ".local";
    if (unresolved)
        return base::failed(prefix->string() + ": " + unresolved.message());
    const auto data = absolute_variable("XDG_DATA_HOME").value_or(*home / ".local" / "share");
    ZEPH_TRY(auto staging, user_staging_root());
    return InstallPlaces{base / "lib" / "zephrakon", base / "bin", data / "applications",
                         data / "zephrakon-installer" / "products", staging};
}

}  // namespace zephrakon::platform

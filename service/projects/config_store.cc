/*
 * Reads and saves config.json under one mutex, with the parsed settings kept between reads. The
 * public read, read_shared and edit take the mutex and then call the _locked functions, which take
 * none themselves. The mutex isn't recursive, so a thread that holds lock() must keep to the
 * _locked ones.
 */
#include "service/projects/config_store.h"

#include <cassert>
#include <string>

#include "core/protocol/registry_codes.h"
#include "core/settings/config_file.h"

namespace zephrakon::service {
using namespace core;

ConfigStore::ConfigStore(std::filesystem::path data_folder)
    : data_folder_(std::move(data_folder))
{
}

base::Result<AppConfig> ConfigStore::read_locked() const
{
    ZEPH_TRY(auto settings, read_shared_locked());
    // Copies the shared settings, so a caller's changes never reach the kept ones.
    return *settings;
}

base::Result<KeptConfig::Shared> ConfigStore::read_shared_locked() const
{
    auto settings = kept_.read_shared(config_path(data_folder_));
    if (!settings)
        return base::refused(protocol::codes::ConfigUnreadable,
                             "Zephrakon's settings file can't be used: " + settings.error());
    return settings;
}

std::optional<platform::FileVersion> ConfigStore::kept_version_locked() const
{
    return kept_.kept_version();
}

base::Result<void> ConfigStore::save_locked(const AppConfig& settings) const
{
    // Forgotten before the write, so a save that fails can't leave settings kept that the file no
    // longer holds.
    kept_.forget();
    if (auto saved = save_config(config_path(data_folder_), settings); !saved)
        return base::refused(protocol::codes::ConfigUnwritable,
                             "Zephrakon couldn't save its settings: " + saved.error());
    return base::succeeded();
}

base::Result<AppConfig> ConfigStore::read()
{
    const std::lock_guard hold(registry_lock_);
    return read_locked();
}

base::Result<KeptConfig::Shared> ConfigStore::read_shared()
{
    const std::lock_guard hold(registry_lock_);
    return read_shared_locked();
}

base::Result<AppConfig> ConfigStore::edit(const Change& change)
{
    assert(change);
    const std::lock_guard hold(registry_lock_);
    ZEPH_TRY(auto settings, read_locked());
    // A refusal returns here, before the save; only the local copy was changed.
    ZEPH_TRY_VOID(change(settings));
    ZEPH_TRY_VOID(save_locked(settings));
    return settings;
}

}  // namespace zephrakon::service

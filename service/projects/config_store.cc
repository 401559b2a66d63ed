#include "service/projects/config_store.h"

#include <cassert>
#include <chrono>
#include <string>

#include "core/protocol/registry_codes.h"
#include "core/settings/config_file.h"

namespace zephrakon::service {
using namespace core;

ConfigStore::ConfigStore(std::filesystem::path data_folder)
    : data_folder_(std::move(data_folder))
{
}

Result<AppConfig> ConfigStore::read_locked() const
{
    const std::filesystem::path file = config_path(data_folder_);
    // Looked at before the read: a change between the two leaves a version that differs next time.
    const std::optional<platform::FileVersion> version = platform::file_version(file);
    if (version && last_read_ && last_read_->first == *version)
        return last_read_->second;
    auto settings = load_config(file);
    if (!settings) {
        last_read_.reset();
        return refused(protocol::codes::ConfigUnreadable,
                       "Zephrakon's settings file can't be used: " + settings.error());
    }
    // A file written in the last second may be written again within the file system's clock step
    // with the same size, and look the same version: it is read again until it has settled.
    const auto now_ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    if (version && now_ns - version->modified_ns > std::chrono::nanoseconds(std::chrono::seconds(1)).count())
        last_read_.emplace(*version, *settings);
    else
        last_read_.reset();
    return std::move(*settings);
}

std::optional<platform::FileVersion> ConfigStore::kept_version_locked() const
{
    return last_read_ ? std::optional(last_read_->first) : std::nullopt;
}

Result<void> ConfigStore::save_locked(const AppConfig& settings) const
{
    last_read_.reset();
    if (auto saved = save_config(config_path(data_folder_), settings); !saved)
        return refused(protocol::codes::ConfigUnwritable, "Zephrakon couldn't save its settings: " + saved.error());
    return succeeded();
}

Result<AppConfig> ConfigStore::read()
{
    const std::lock_guard hold(registry_lock_);
    return read_locked();
}

Result<AppConfig> ConfigStore::edit(const Change& change)
{
    assert(change);
    const std::lock_guard hold(registry_lock_);
    auto settings = read_locked();
    if (!settings)
        return settings;
    if (auto changed = change(*settings); !changed)
        return std::move(changed).refusal();
    if (auto saved = save_locked(*settings); !saved)
        return std::move(saved).refusal();
    return settings;
}

}  // namespace zephrakon::service

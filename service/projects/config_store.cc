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

std::optional<AppConfig> ConfigStore::read_locked(Refusal& refusal) const
{
    const std::filesystem::path file = config_path(data_folder_);
    // Looked at before the read: a change between the two leaves a version that differs next time.
    const std::optional<platform::FileVersion> version = platform::file_version(file);
    if (version && last_read_ && last_read_->first == *version)
        return last_read_->second;
    auto settings = load_config(file);
    if (!settings) {
        refusal = {std::string(protocol::codes::ConfigUnreadable),
                   "Zephrakon's settings file can't be used: " + settings.error()};
        last_read_.reset();
        return std::nullopt;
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

bool ConfigStore::save_locked(const AppConfig& settings, Refusal& refusal) const
{
    last_read_.reset();
    auto saved = save_config(config_path(data_folder_), settings);
    if (saved)
        return true;
    refusal = {std::string(protocol::codes::ConfigUnwritable),
               "Zephrakon couldn't save its settings: " + saved.error()};
    return false;
}

std::optional<AppConfig> ConfigStore::read(Refusal& refusal)
{
    const std::lock_guard hold(registry_lock_);
    return read_locked(refusal);
}

std::optional<AppConfig> ConfigStore::edit(const Change& change, Refusal& refusal)
{
    assert(change);
    const std::lock_guard hold(registry_lock_);
    auto settings = read_locked(refusal);
    if (!settings || !change(*settings, refusal) || !save_locked(*settings, refusal))
        return std::nullopt;
    return settings;
}

}  // namespace zephrakon::service

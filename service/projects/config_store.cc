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

std::optional<AppConfig> ConfigStore::read_locked(ServiceRefusal& refusal) const
{
    std::string error;
    auto settings = load_config(config_path(data_folder_), error);
    if (!settings)
        refusal = {std::string(protocol::codes::ConfigUnreadable), "Zephrakon's settings file can't be used: " + error};
    return settings;
}

bool ConfigStore::save_locked(const AppConfig& settings, ServiceRefusal& refusal) const
{
    std::string error;
    if (save_config(config_path(data_folder_), settings, error))
        return true;
    refusal = {std::string(protocol::codes::ConfigUnwritable), "Zephrakon couldn't save its settings: " + error};
    return false;
}

std::optional<AppConfig> ConfigStore::read(ServiceRefusal& refusal)
{
    const std::lock_guard hold(registry_lock_);
    return read_locked(refusal);
}

std::optional<AppConfig> ConfigStore::edit(const Change& change, ServiceRefusal& refusal)
{
    assert(change);
    const std::lock_guard hold(registry_lock_);
    auto settings = read_locked(refusal);
    if (!settings || !change(*settings, refusal) || !save_locked(*settings, refusal))
        return std::nullopt;
    return settings;
}

}  // namespace zephrakon::service

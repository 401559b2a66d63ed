#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

#include "base/result/result.h"
#include "core/settings/app_config.h"
#include "core/settings/kept_config.h"
#include "platform/fs/folder_identity.h"

// The one place through which the running service reads and changes config.json. Every change
// takes the registry lock, reads the file afresh, changes it in memory, saves it atomically and
// releases the lock after the save, so two requests never lose each other's changes. "Afresh"
// means as the file is now (core/settings/kept_config.h): the window's polls don't parse an
// unchanged file every two seconds, while an edit by hand is still seen at once. The web front's and
// the database side's rechecks read through `read_shared` too (the host wires them), so the file is
// parsed once per change and its settings held once. The registry lock is a leaf lock: nothing else is locked while it
// is held, so a change must not call into another service.
namespace zephrakon::service {

class ConfigStore {
public:
    // A change of the settings in memory; its refusal, if it gives one, and nothing is saved.
    using Change = std::function<base::Result<void>(core::AppConfig& settings)>;

    explicit ConfigStore(std::filesystem::path data_folder);
    ConfigStore(const ConfigStore&) = delete;
    ConfigStore& operator=(const ConfigStore&) = delete;

    [[nodiscard]] const std::filesystem::path& data_folder() const { return data_folder_; }

    // config.json as it is now, read under the registry lock; `config_unreadable` when it can't be
    // read or isn't valid.
    [[nodiscard]] base::Result<core::AppConfig> read();
    // The same without a copy, for a caller that only looks.
    [[nodiscard]] base::Result<core::KeptConfig::Shared> read_shared();

    // Reads, changes and saves under the lock; the settings as saved. `config_unreadable`,
    // `config_unwritable`, or the change's own refusal.
    [[nodiscard]] base::Result<core::AppConfig> edit(const Change& change);

    // The registry lock, for a caller that must do more between its read and its save than a
    // Change can (a folder moved and moved back); it then calls the two `_locked` functions below.
    [[nodiscard]] std::unique_lock<std::mutex> lock() { return std::unique_lock(registry_lock_); }

    // Both expect the caller to hold lock(). The refusals are read's and edit's.
    [[nodiscard]] base::Result<core::AppConfig> read_locked() const;
    [[nodiscard]] base::Result<core::KeptConfig::Shared> read_shared_locked() const;
    [[nodiscard]] base::Result<void> save_locked(const core::AppConfig& settings) const;
    // The version of config.json whose settings the last read_locked kept: the same version read
    // again gives the same settings. None when that read kept nothing (a file changed in the last
    // second, or one that couldn't be used). Expects lock().
    [[nodiscard]] std::optional<platform::FileVersion> kept_version_locked() const;

private:
    const std::filesystem::path data_folder_;  // the data folder; config.json lies in it
    std::mutex registry_lock_;                 // serialises every read-change-save of config.json
    mutable core::KeptConfig kept_;            // the settings last read, by the file's version; under the lock
};

}  // namespace zephrakon::service

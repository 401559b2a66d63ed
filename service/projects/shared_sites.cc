/*
 * Reads and changes the shared sites' settings through the config store. change does everything
 * under the store's lock: read, lay the changes over, check the www folder, make the default one
 * if needed, save, and build the view. Refusals before the save leave the stored settings as they
 * were.
 */
#include "service/projects/shared_sites.h"

#include <system_error>

#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/protocol/registry_codes.h"
#include "core/protocol/shared_codes.h"
#include "service/projects/folder_keys.h"
#include "service/projects/shared_settings.h"

namespace zephrakon::service {
using namespace core;

namespace {

base::Refusal bad_params(std::string message)
{
    return base::refused(protocol::codes::BadParams, std::move(message));
}

// The checked changes laid over the stored settings.
void apply_changes(SharedSettings& shared, const SharedSitesChanges& changes)
{
    // A change without a value leaves the stored setting alone.
    if (changes.on)
        shared.on = *changes.on;
    if (changes.dir)
        shared.dir = *changes.dir;
    if (changes.php)
        shared.php = *changes.php;
    if (changes.web)
        shared.web = *changes.web;
    if (changes.database)
        shared.database = *changes.database;
}

}  // namespace

SharedSites::SharedSites(ConfigStore& config)
    : config_(config)
{
}

base::Result<SharedSitesView> SharedSites::settings(bool with_folders)
{
    ZEPH_TRY(auto settings, config_.read_shared());
    return shared_view(*settings, with_folders);
}

base::Result<SharedSitesView> SharedSites::change(const SharedSitesChanges& changes, bool with_folders)
{
    // Held until the function returns, so no other holder of the lock can save between this read
    // and the save.
    const auto hold = config_.lock();
    ZEPH_TRY(auto settings, config_.read_locked());
    // Stored settings that can't be read are refused, not replaced by defaults with the changes on
    // top.
    auto shared = read_shared_settings(settings);
    if (!shared)
        return base::refused(protocol::codes::ConfigUnreadable,
                             "Zephrakon's settings for shared sites can't be used: " + shared.error());
    apply_changes(*shared, changes);
    // Tested on the merged result: turning the sites on also checks a www folder stored earlier.
    // Sites that are off and have no dir skip the test.
    if (shared->on || shared->dir) {
        const auto www = shared_www_dir(*shared);
        if (const auto clash = www ? data_folder_clash(*www, config_.data_folder(), "the www folder") : std::nullopt)
            return bad_params(*clash);
    }
    // Only the default folder is made here, not a chosen dir. A folder that already exists is no
    // error, and making it before the save means a failure here saves nothing.
    if (shared->on && !shared->dir) {
        if (const auto www = default_www_dir()) {
            std::error_code make_error;
            std::filesystem::create_directories(*www, make_error);
            if (make_error)
                return base::refused(protocol::codes::FolderUnwritable,
                                     "can't make " + path_to_utf8(*www) + ": " + system_error_text(make_error));
        }
    }
    write_shared_settings(settings, *shared);
    ZEPH_TRY_VOID(config_.save_locked(settings));
    // Built from what was saved, so the answer can't turn a saved change into a refusal.
    auto result = shared_view(settings, with_folders);
    if (result)
        return result;
    // The fallback has no folder list, even when one was asked for.
    return SharedSitesView{*shared, shared_www_dir(*shared), default_www_dir(), std::nullopt};
}

}  // namespace zephrakon::service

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

Refusal bad_params(std::string message)
{
    return {std::string(protocol::codes::BadParams), std::move(message)};
}

// The checked changes laid over the stored settings.
void apply_changes(SharedSettings& shared, const SharedSitesChanges& changes)
{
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

std::optional<SharedSitesView> SharedSites::settings(Refusal& refusal, bool with_folders)
{
    const auto settings = config_.read(refusal);
    if (!settings)
        return std::nullopt;
    return shared_view(*settings, refusal, with_folders);
}

std::optional<SharedSitesView> SharedSites::change(const SharedSitesChanges& changes, Refusal& refusal,
                                                   bool with_folders)
{
    const auto hold = config_.lock();
    auto settings = config_.read_locked(refusal);
    if (!settings)
        return std::nullopt;
    std::string error;
    auto shared = read_shared_settings(*settings, error);
    if (!shared) {
        refusal = {std::string(protocol::codes::ConfigUnreadable),
                   "Zephrakon's settings for shared sites can't be used: " + error};
        return std::nullopt;
    }
    apply_changes(*shared, changes);
    if (shared->on || shared->dir) {
        const auto www = shared_www_dir(*shared);
        if (const auto clash = www ? data_folder_clash(*www, config_.data_folder(), "the www folder") : std::nullopt) {
            refusal = bad_params(*clash);
            return std::nullopt;
        }
    }
    if (shared->on && !shared->dir) {
        if (const auto www = default_www_dir()) {
            std::error_code make_error;
            std::filesystem::create_directories(*www, make_error);
            if (make_error) {
                refusal = {std::string(protocol::codes::FolderUnwritable),
                           "can't make " + path_to_utf8(*www) + ": " + system_error_text(make_error)};
                return std::nullopt;
            }
        }
    }
    write_shared_settings(*settings, *shared);
    if (!config_.save_locked(*settings, refusal))
        return std::nullopt;
    // Built from what was saved, so the answer can't turn a saved change into a refusal.
    Refusal ignored;
    auto result = shared_view(*settings, ignored, with_folders);
    return result ? result : SharedSitesView{*shared, shared_www_dir(*shared), default_www_dir(), std::nullopt};
}

}  // namespace zephrakon::service

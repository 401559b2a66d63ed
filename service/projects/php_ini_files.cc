/*
 * Builds or locates the two files for one series, on request, and answers a path the caller can
 * open. Both methods first turn the series text into its checked form with check_series, since
 * that form names the folder and the settings entry. final_php_ini merges the stored settings with
 * the custom lines, renders them for the installed build and overwrites its earlier output.
 * custom_ini_for_edit needs neither the settings nor an installed build.
 */
#include <system_error>

#include "core/files/file_io.h"
#include "core/php/php_custom_ini.h"
#include "core/php/php_effective_settings.h"
#include "core/php/php_ini_text.h"
#include "core/php/php_settings.h"
#include "core/protocol/keys.h"
#include "core/protocol/php_codes.h"
#include "core/protocol/shared_codes.h"
#include "core/runtimes/installed_runtimes.h"
#include "core/settings/data_folder.h"
#include "service/projects/php_settings_service.h"
#include "service/projects/runtime_choice.h"

// The two files of a PHP series that the user opens: the final php.ini, written for reading
// only, and custom.ini for the user's own lines.
namespace zephrakon::service {
using namespace core;

namespace {

namespace fs = std::filesystem;

// Adding gives write permission to the owner alone, while removing takes it from group and others
// too. Errors are dropped: on the first run the file doesn't exist yet, and a file that stays
// locked shows up as a failed write in final_php_ini.
void set_owner_write(const fs::path& file, bool writable)
{
    std::error_code ignored;
    if (writable)
        fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, ignored);
    else
        fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove, ignored);
}

}  // namespace

base::Result<fs::path> PhpSettingsService::final_php_ini(std::string_view series_text)
{
    ZEPH_TRY(auto series, check_series(series_text));
    ZEPH_TRY(auto settings, config_.read());
    const auto build =
        find_php_install(list_installed_runtimes(DataFolder(config_.data_folder()).runtimes()), "php", series);
    if (!build)
        return base::refused(protocol::codes::NotInstalled, "PHP " + series + " isn't installed");
    const auto stored = read_php_settings(settings, nullptr);
    const auto entry = stored.find(series);
    // The last null is the project, so the result holds no project's changes. A series without a
    // stored entry passes null as well and gets its values from the other layers.
    const PhpIniSettings effective = effective_php_settings(series, entry == stored.end() ? nullptr : &entry->second,
                                                            read_custom_ini(config_.data_folder(), series), nullptr);
    const std::string text = "; What PHP " + build->version +
        " uses for shared sites and for projects without PHP changes of their own.\n"
        "; Written by Zephrakon when you ask to see it: edits here are lost and do nothing.\n"
        "; Change values in Settings > PHP, or add your own lines to custom.ini beside this file.\n"
        "; A project's own changes (its zephrakon.json) come after all of this.\n"
        "\n" +
        write_pool_php_ini(build->folder, effective, "(each project's own log)").text;

    const fs::path file = custom_ini_path(config_.data_folder(), series).parent_path() / "final-php.ini";
    std::error_code ignored;
    fs::create_directories(file.parent_path(), ignored);
    // The previous run left the file read-only, so write permission has to come back before the
    // text is replaced.
    set_owner_write(file, true);
    if (auto written = write_text_file(file, text); !written)
        return base::refused(protocol::codes::FolderUnwritable, written.error());
    set_owner_write(file, false);
    return file;
}

base::Result<fs::path> PhpSettingsService::custom_ini_for_edit(std::string_view series_text)
{
    ZEPH_TRY(auto series, check_series(series_text));
    // Existing lines of the user must survive, so this only ensures the file and never writes
    // settings into it.
    if (auto made = ensure_php_custom_ini(config_.data_folder(), series); !made)
        return base::refused(protocol::codes::FolderUnwritable, made.error());
    return custom_ini_path(config_.data_folder(), series);
}

}  // namespace zephrakon::service

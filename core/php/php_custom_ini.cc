/*
 * Locates, creates and reads the ini file that holds a user's own lines for one PHP series. The
 * header text is both what a new file contains and what reading compares against, so an untouched
 * file counts as empty.
 */
#include "core/php/php_custom_ini.h"

#include <system_error>

#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/settings/data_folder.h"

namespace zephrakon::core {

std::filesystem::path custom_ini_path(const std::filesystem::path& data_folder, const std::string& series)
{
    return DataFolder(data_folder).php_custom_ini(series);
}

// If this wording changes, untouched files made with the earlier text no longer match and are read
// as the user's own settings.
std::string custom_ini_header(const std::string& series)
{
    return "; Your own php.ini settings for PHP " + series + ".\n" +
        "; Zephrakon adds this file after its own settings for every project on PHP " + series + "\n" +
        "; and for shared sites, so a value here wins over Settings -> PHP.\n"
        "; A project's own php.ini values (in its zephrakon.json) still win over this file.\n"
        "; Changes are used within a few seconds; PHP restarts by itself.\n"
        "\n";
}

base::Result<void> ensure_php_custom_ini(const std::filesystem::path& data_folder, const std::string& series)
{
    return create_text_file_if_missing(custom_ini_path(data_folder, series), custom_ini_header(series));
}

std::string read_custom_ini(const std::filesystem::path& data_folder, const std::string& series)
{
    std::filesystem::path path = custom_ini_path(data_folder, series);
    std::error_code ignored;
    // With the error_code form a failed lookup gives false instead of throwing.
    if (!std::filesystem::is_regular_file(path, ignored))
        return {};
    auto text = read_file_limited(path, 262'144);
    // One added line makes the whole text count, header comments included.
    if (!text || *text == custom_ini_header(series))
        return {};
    return *text;
}

}  // namespace zephrakon::core

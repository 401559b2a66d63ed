/*
 * Creates and reads the user's own Apache lines in one text file, whose path and starter text are
 * shared by both steps, so that an untouched file can be recognised and read as empty.
 */
#include "core/apache/custom_conf_file.h"

#include <system_error>

#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/settings/data_folder.h"

namespace zephrakon::core {

namespace {

constexpr std::string_view Starter =
    "# Your own httpd.conf lines for Zephrakon's shared Apache.\n"
    "# Zephrakon adds them at the end of the config it writes, so a line here wins.\n"
    "# Apache stays on this computer behind nginx: lines that would change where it listens, its\n"
    "# files or its modules (use the tick boxes in Settings > Apache) are left out, and so is\n"
    "# <VirtualHost> (Show the final httpd.conf says which). Comments here aren't copied.\n"
    "# Changes are used within a few seconds of saving this file, once Apache has checked them.\n"
    "\n";

}  // namespace

std::filesystem::path custom_conf_path(const std::filesystem::path& data_folder)
{
    return DataFolder(data_folder).apache_custom_conf();
}

std::string_view custom_conf_starter()
{
    return Starter;
}

std::string read_custom_conf(const std::filesystem::path& data_folder)
{
    const std::filesystem::path file = custom_conf_path(data_folder);
    std::error_code error;
    // The error code overload keeps a missing file or a failed lookup from throwing; both simply
    // read as empty.
    if (!std::filesystem::is_regular_file(file, error))
        return {};
    std::optional<std::string> text = read_file_limited(file, CustomConfLimit);
    // The comparison is byte for byte: once a single character of the starter changes, the whole
    // text is returned, its comments included.
    if (!text || *text == Starter)
        return {};
    return std::move(*text);
}

base::Result<void> ensure_custom_conf(const std::filesystem::path& data_folder)
{
    return create_text_file_if_missing(custom_conf_path(data_folder), Starter);
}

}  // namespace zephrakon::core

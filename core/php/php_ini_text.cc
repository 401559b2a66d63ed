/*
 * Builds php.ini text for one PHP build and looks up which extension files and programs that build
 * holds. write_pool_php_ini appends to one string from general to specific: defaults, folders,
 * extensions, the series' values, the custom text, then the project's values. PHP keeps the last
 * of repeated settings, so this order decides which value wins. Extension files are looked up
 * before a load line is written, so an absent module gets none.
 */
#include "core/php/php_ini_text.h"

#include <algorithm>
#include <system_error>

#include "core/encodings/conf_string.h"
#include "core/encodings/text_paths.h"
#include "core/php/php_settings.h"
#include "core/php/php_settings_check.h"
#include "core/runtimes/runtime_layout.h"

namespace zephrakon::core {
namespace {

namespace layout = runtime_layout;

// xdebug is a Zend extension, which PHP loads through zend_extension; gd gives "extension = gd".
void extension_line(std::string& text, const std::string& name)
{
    text += (name == "xdebug" ? "zend_extension = " : "extension = ") + name + "\n";
}

// Writes a heading and its values, in ascending name order because a map holds them. The checks
// return something that tests true when they object, so a pair is dropped without a message if
// either does. The heading stays even when no pair passes.
void checked_section(std::string& text, const std::string& comment, const std::map<std::string, std::string>& values)
{
    if (values.empty())
        return;
    text += "\n" + comment + "\n";
    for (const auto& [name, value] : values) {
        if (!check_php_ini_name(name) && !check_php_ini_value(value))
            text += name + " = " + value + "\n";
    }
}

bool contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

const std::vector<std::string>& always_loaded_modules()
{
    static const std::vector<std::string> names = {"mysqlnd", "pdo",  "xml",       "ctype",    "dom",
                                                   "iconv",   "phar", "simplexml", "tokenizer"};
    return names;
}

PhpEnvironmentChanges php_ini_only_environment()
{
    return {{{"PHP_INI_SCAN_DIR", ""}}, {"PHPRC"}};
}

std::string ini_path_text(const std::filesystem::path& path)
{
    return backslash_quoted(path_to_utf8(path), "\"\\$");
}

bool has_extension_dll(const std::filesystem::path& php_folder, std::string_view name)
{
    return layout::is_regular_file_path(layout::php_extension_file(php_folder, name));
}

PhpIniText write_pool_php_ini(const std::filesystem::path& php_folder, const PhpIniSettings& settings,
                              const std::filesystem::path& error_log, const PhpPoolFolders* pool_folders)
{
    PhpIniText result;
    std::string& text = result.text;
    text += "; Written by Zephrakon. It is replaced whenever the pool changes, so edits here are lost.\n"
            "; Change PHP in Zephrakon's Settings -> PHP (or the project's own panel), or add your own\n"
            "; lines to the series' custom.ini (Settings -> PHP -> Edit the full php.ini).\n"
            "\n";
    // First, so that later sections can override them: memory_limit = 512M here and 1G in the
    // project's values leaves 1G.
    for (const auto& [name, value] : default_php_ini())
        text += name + " = " + value + "\n";
    text += "error_log = " + ini_path_text(error_log) + "\n";
    text += "extension_dir = " + ini_path_text(php_folder / layout::PhpExtensionFolder) + "\n";
    if (pool_folders) {
        text += "session.save_path = " + ini_path_text(pool_folders->sessions) + "\n";
        text += "upload_tmp_dir = " + ini_path_text(pool_folders->uploads) + "\n";
        text += "sys_temp_dir = " + ini_path_text(pool_folders->temp) + "\n";
        text += "opcache.lockfile_path = " + ini_path_text(pool_folders->temp) + "\n";
    }
    text += "\n";
    // opcache has its own line because extension_line would write it as an ordinary extension. The
    // settings have no say in it.
    if (has_extension_dll(php_folder, "opcache"))
        text += "zend_extension = opcache\n";

    std::vector<std::string> loaded;
    // Runs before the defaults because pdo_mysql needs mysqlnd and pdo. removed_extensions isn't
    // consulted here.
    for (const std::string& name : always_loaded_modules()) {
        if (has_extension_dll(php_folder, name)) {
            extension_line(text, name);
            loaded.push_back(name);
        }
    }
    for (const std::string& name : default_php_extensions()) {
        if (has_extension_dll(php_folder, name) && !contains(settings.removed_extensions, name) &&
            !contains(loaded, name)) {
            extension_line(text, name);
            loaded.push_back(name);
        }
    }
    // An added name that is already loaded, as a default or by an earlier entry, gets no second
    // load line. Unlike a default, an added one without a file is reported, and once even if it
    // was given twice.
    for (const std::string& name : settings.added_extensions) {
        if (contains(loaded, name))
            continue;
        if (has_extension_dll(php_folder, name)) {
            extension_line(text, name);
            loaded.push_back(name);
        } else if (!contains(result.missing_extensions, name)) {
            result.missing_extensions.push_back(name);
        }
    }

    std::string label = settings.series.empty() ? "this PHP" : "PHP " + settings.series;
    checked_section(text, "; " + label + " (Settings -> PHP)", settings.series_ini);
    // Copied as it is, without the checks of the other two sections. The added line end closes the
    // text even when no project section follows.
    if (!settings.custom_ini.empty()) {
        text += "\n; " + label + "'s custom.ini\n" + settings.custom_ini;
        if (settings.custom_ini.back() != '\n')
            text += "\n";
    }
    checked_section(text, "; The project's php_ini (zephrakon.json)", settings.project_ini);
    return result;
}

std::vector<std::string> list_php_extensions(const std::filesystem::path& php_folder)
{
    std::vector<std::string> names;
    // With an error_code, a missing folder gives an empty list instead of an exception, and a
    // failure while stepping keeps the names found so far.
    std::error_code error;
    std::filesystem::directory_iterator entries(php_folder / layout::PhpExtensionFolder, error);
    std::size_t seen = 0;
    for (; !error && entries != std::filesystem::directory_iterator() && seen < 1000;
         entries.increment(error), ++seen) {
        std::string file = entries->path().filename().native();
        if (!is_valid_utf8(file))
            continue;
        std::transform(file.begin(), file.end(), file.begin(),
                       [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
        std::string_view suffix = layout::PhpExtensionSuffix;
        // The <= also rules out a file named exactly like the suffix, which would leave an empty
        // name. With .so as suffix, gd.so keeps its first 5 - 3 = 2 characters.
        if (file.size() <= suffix.size() || !file.ends_with(suffix))
            continue;
        std::string name = file.substr(0, file.size() - suffix.size());
        if (is_extension_name(name))
            names.push_back(name);
    }
    // Directory order is unspecified, so sorting gives callers a stable list.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::filesystem::path> find_php_cgi(const std::filesystem::path& php_folder)
{
    std::filesystem::path program = php_folder / layout::PhpCgiProgram;
    if (!layout::is_regular_file_path(program))
        return std::nullopt;
    return program;
}

std::optional<std::filesystem::path> find_php_exe(const std::filesystem::path& php_folder)
{
    std::filesystem::path program = php_folder / layout::PhpProgram;
    if (!layout::is_regular_file_path(program))
        return std::nullopt;
    return program;
}

}  // namespace zephrakon::core

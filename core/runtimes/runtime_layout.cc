/*
 * Joins install and project folders with the header's relative names, and looks at the disk only
 * where a result must exist. The Node and Python install lookups go through regular_file and give
 * none for a missing file; the extension and virtual environment paths are returned untested.
 */
#include "core/runtimes/runtime_layout.h"

#include <string>
#include <system_error>

namespace zephrakon::core::runtime_layout {
namespace {

std::optional<std::filesystem::path> regular_file(std::filesystem::path path)
{
    if (!is_regular_file_path(path))
        return std::nullopt;
    return path;
}

}  // namespace

bool is_regular_file_path(const std::filesystem::path& path)
{
    // The error_code overload doesn't throw: a missing folder or a refused lookup simply gives
    // false, and regular_file turns that into none.
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

bool is_executable_file_path(const std::filesystem::path& path)
{
    std::error_code error;
    // One status call serves both tests below, so type and permissions come from the same look at
    // the file.
    std::filesystem::file_status status = std::filesystem::status(path, error);
    using std::filesystem::perms;
    // One of the three bits is enough: mode 0654 passes through the group bit alone.
    return !error && std::filesystem::is_regular_file(status) &&
        (status.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) != perms::none;
}

std::filesystem::path php_extension_file(const std::filesystem::path& php_folder, std::string_view name)
{
    return php_folder / PhpExtensionFolder / (std::string(name) + std::string(PhpExtensionSuffix));
}

std::optional<std::filesystem::path> node_exe(const std::filesystem::path& node_folder)
{
    return regular_file(node_folder / NodeProgram);
}

std::optional<std::filesystem::path> npm_cli_js(const std::filesystem::path& node_folder)
{
    return regular_file(node_folder / NpmCliScript);
}

std::optional<std::filesystem::path> python_exe(const std::filesystem::path& python_folder)
{
    return regular_file(python_folder / PythonProgram);
}

std::filesystem::path venv_folder(const std::filesystem::path& project_folder)
{
    return project_folder / VenvFolder;
}

std::filesystem::path venv_scripts_folder(const std::filesystem::path& project_folder)
{
    return venv_folder(project_folder) / VenvScripts;
}

std::filesystem::path venv_python(const std::filesystem::path& project_folder)
{
    return venv_scripts_folder(project_folder) / VenvPython;
}

}  // namespace zephrakon::core::runtime_layout

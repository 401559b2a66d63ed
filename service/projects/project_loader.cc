/*
 * Works from the project's folder to its zephrakon.json and then to the file's contents. A step
 * that fails before the contents are checked ends the load with one error made by failed. The
 * contents go through check_project_settings, whose errors are reworded, and settings that pass
 * still have their root resolved on disk.
 */
#include "service/projects/project_loader.h"

#include <string>
#include <system_error>

#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/projects/project_file.h"
#include "core/projects/project_settings_check.h"

namespace zephrakon::service {
using namespace core;

namespace {

ConfigResult failed(std::string message)
{
    ConfigResult result;
    result.errors.push_back({"", std::move(message)});
    return result;
}

// True when the served folder, with the links of its existing part resolved, leaves the project.
bool root_leads_outside(const std::filesystem::path& folder, const std::string& root)
{
    std::error_code error;
    const std::filesystem::path base = std::filesystem::weakly_canonical(folder, error);
    if (error)
        return true;
    // weakly_canonical accepts a path whose last parts don't exist, so a root that isn't there yet
    // can be compared too. With the folder /a/site and its public linked to /b, this gives /b,
    // which is ../../b from the base and so counts as outside.
    const std::filesystem::path served = std::filesystem::weakly_canonical(folder / utf8_to_path(root), error);
    if (error)
        return true;
    const std::filesystem::path relative = served.lexically_relative(base);
    return relative.empty() || *relative.begin() == "..";
}

}  // namespace

ConfigResult load_project_folder(const Project& project)
{
    std::error_code error;
    if (!std::filesystem::is_directory(project.path, error))
        return failed("the folder " + path_to_utf8(project.path) + " is missing");
    const std::filesystem::path file = project.path / "zephrakon.json";
    const auto status = std::filesystem::status(file, error);
    // Tested before `error`, which status may also set for a missing file.
    if (status.type() == std::filesystem::file_type::not_found) {
        ConfigResult defaults;
        defaults.settings = ProjectSettings{};
        return defaults;
    }
    if (error || status.type() != std::filesystem::file_type::regular)
        return failed("zephrakon.json isn't a plain file");
    const auto text = read_file_limited(file, ProjectFileLimit);
    if (!text)
        return failed("zephrakon.json can't be read (or is larger than 64 KB)");
    ConfigResult result = check_project_settings(*text);
    for (auto& problem : result.errors) {
        // The key moves into the text: key "root" with the message "is wrong" becomes
        // "zephrakon.json: root is wrong".
        problem.message = "zephrakon.json: " + (problem.key.empty() ? "" : problem.key + " ") + problem.message;
        problem.key.clear();
    }
    if (result.settings && result.settings->root != "." && root_leads_outside(project.path, result.settings->root)) {
        result.errors.push_back({"", "zephrakon.json: root leads outside the project folder (through a link)"});
        result.settings.reset();
    }
    return result;
}

}  // namespace zephrakon::service

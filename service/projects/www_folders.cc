#include "service/projects/www_folders.h"

#include <algorithm>
#include <system_error>

#include "core/encodings/text_paths.h"
#include "core/projects/project_list.h"
#include "core/projects/project_names.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace fs = std::filesystem;

constexpr std::size_t MaxFolders = 1000;
constexpr std::size_t MaxKindEntries = 500;

bool is_regular(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

}  // namespace

ProjectKind detect_project_kind(const fs::path& folder)
{
    if (is_regular(folder / "index.php"))
        return ProjectKind::php;
    bool any_entry = false;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    std::size_t seen = 0;
    for (; !error && entries != fs::directory_iterator() && seen < MaxKindEntries; entries.increment(error)) {
        any_entry = true;
        ++seen;
        if (entries->path().extension() == ".php")
            return ProjectKind::php;
    }
    if (is_regular(folder / "index.html") || is_regular(folder / "index.htm"))
        return ProjectKind::static_files;
    if (is_regular(folder / "package.json"))
        return ProjectKind::node;
    if (is_regular(folder / "requirements.txt") || is_regular(folder / "pyproject.toml") ||
        is_regular(folder / "manage.py"))
        return ProjectKind::python;
    return any_entry ? ProjectKind::static_files : ProjectKind::empty;
}

std::string_view project_kind_name(ProjectKind kind)
{
    switch (kind) {
    case ProjectKind::php:
        return "php";
    case ProjectKind::static_files:
        return "static";
    case ProjectKind::node:
        return "node";
    case ProjectKind::python:
        return "python";
    case ProjectKind::empty:
        break;
    }
    return "empty";
}

std::vector<WwwFolder> list_www_folders(const fs::path& www_folder, const AppConfig& settings)
{
    std::vector<WwwFolder> folders;
    std::error_code error;
    fs::directory_iterator entries(www_folder, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::path& path = entries->path();
        const std::string raw_name = path.filename().native();
        if (raw_name.empty() || raw_name.front() == '.' || !is_valid_utf8(raw_name))
            continue;
        std::error_code status_error;
        if (!fs::is_directory(path, status_error))
            continue;
        WwwFolder folder;
        folder.name = raw_name;
        folder.kind = detect_project_kind(path);
        folder.host = !check_project_name(folder.name).has_value();
        if (folder.host && find_project(settings.projects, folder.name))
            folder.clash = folder.name;
        folders.push_back(std::move(folder));
        if (folders.size() == MaxFolders)
            break;
    }
    std::sort(folders.begin(), folders.end(), [](const WwwFolder& a, const WwwFolder& b) { return a.name < b.name; });
    return folders;
}

}  // namespace zephrakon::service

/*
 * Finds, adds, renames and removes the projects held in an AppConfig. A new project must not clash
 * with a listed one in folder, name or database; a rename is checked for name and database only.
 * Adding resolves the folder through check_project_folder, then either tests the caller's name or
 * derives a free one. Adding and renaming finish their checks before they change the vector, so a
 * refusal has nothing to undo. The pointers handed out lead into that vector, so adding or
 * removing a project can leave them dangling.
 */
#include "core/projects/project_list.h"

#include <algorithm>

#include "core/encodings/text_paths.h"
#include "core/files/lexical_path.h"
#include "core/names/database_names.h"
#include "core/projects/project_folder.h"
#include "core/projects/project_names.h"
#include "platform/fs/folder_identity.h"

namespace zephrakon::core {
namespace {

std::string phpmyadmin_message(std::string_view name)
{
    return std::string(name) + ".localhost is kept for phpMyAdmin; choose another name";
}

std::string database_taken_message(std::string_view database, const Project& owner)
{
    return "the database " + std::string(database) + " is " + owner.name + "'s; choose another name";
}

// MariaDB keeps these databases for itself, so a project using one could never get a database.
std::string reserved_database_message(std::string_view database)
{
    return "\"" + std::string(database) + "\" is one of MariaDB's or shared sites' names; choose another name";
}

// Whether a registered folder is the new one (`folder`, whose version is `identity`): the same
// file, or the same path. The new folder is looked up once for all the registered ones.
bool same_folder(const std::filesystem::path& folder, const std::optional<platform::FileVersion>& identity,
                 const std::filesystem::path& registered)
{
    // Device and inode together identify one file, so this also catches a folder reached by a
    // second path, such as a bind mount. Both look-ups must succeed for that; when either fails,
    // for instance because a registered folder was deleted, the path text alone decides.
    if (identity) {
        const std::optional<platform::FileVersion> other = platform::file_version(registered);
        if (other && other->device == identity->device && other->inode == identity->inode)
            return true;
    }
    return lexically_normal_path(folder) == lexically_normal_path(registered);
}

// Whether a name that add_project_to_config makes itself must be passed over.
bool name_taken(const AppConfig& config, std::string_view name)
{
    std::string database = database_name_for(name);
    // The database is tested as well as the name, because a renamed project keeps its old
    // database: after shop became store, the name shop is free but its database isn't.
    return find_project(config.projects, name) != nullptr || name == PhpMyAdminName ||
        is_mariadb_reserved_name(database) || find_project_by_database(config.projects, database, "") != nullptr;
}

std::string derive_free_name(const AppConfig& config, const std::filesystem::path& folder)
{
    std::string base = name_from_folder(path_to_utf8(folder.filename()));
    std::string name = base;
    // Numbering starts at 2, so a second folder called shop gives shop-2, then shop-3. The
    // suffix's length comes off the limit first: a 63-byte base is cut to 61 bytes before -2 is
    // added.
    for (unsigned number = 2; name_taken(config, name); ++number) {
        std::string suffix = "-" + std::to_string(number);
        std::string cut = base.substr(0, MaxProjectNameLength - suffix.size());
        // The cut can end just after a hyphen; dropping it avoids a doubled one, as in my--2.
        while (!cut.empty() && cut.back() == '-')
            cut.pop_back();
        name = cut + suffix;
    }
    return name;
}

// The refusal of a name the caller chose, or no value when it may be used.
std::optional<std::string> check_chosen_name(const AppConfig& config, std::string_view name)
{
    // The form is checked first, so the database name below is made from a well-formed project
    // name.
    if (auto broken = check_project_name(name))
        return broken;
    if (find_project(config.projects, name) != nullptr)
        return "there's already a project called " + std::string(name);
    if (name == PhpMyAdminName)
        return phpmyadmin_message(name);
    std::string database = database_name_for(name);
    if (is_mariadb_reserved_name(database))
        return reserved_database_message(database);
    if (const Project* owner = find_project_by_database(config.projects, database, ""))
        return database_taken_message(database, *owner);
    return std::nullopt;
}

}  // namespace

Project* find_project(std::vector<Project>& projects, std::string_view name)
{
    auto found = std::find_if(projects.begin(), projects.end(), [&](const Project& p) { return p.name == name; });
    return found == projects.end() ? nullptr : &*found;
}

const Project* find_project(const std::vector<Project>& projects, std::string_view name)
{
    auto found = std::find_if(projects.begin(), projects.end(), [&](const Project& p) { return p.name == name; });
    return found == projects.end() ? nullptr : &*found;
}

const Project* find_project_by_database(const std::vector<Project>& projects, std::string_view database,
                                        std::string_view except)
{
    for (const Project& project : projects) {
        if (!except.empty() && project.name == except)
            continue;
        if (project_database_name(project) == database)
            return &project;
    }
    return nullptr;
}

base::Result<Project> add_project_to_config(AppConfig& config, const std::filesystem::path& folder,
                                            std::string_view name)
{
    // From here on the resolved path is used, so a link to a registered folder is recognised as
    // that folder, and the stored path holds no links.
    ZEPH_TRY(auto canonical, check_project_folder(folder));
    if (config.projects.size() >= MaxProjects)
        return base::failed("Zephrakon can keep at most " + std::to_string(MaxProjects) + " projects");
    const std::optional<platform::FileVersion> identity = platform::file_version(canonical);
    for (const Project& project : config.projects) {
        if (same_folder(canonical, identity, project.path))
            return base::failed(path_to_utf8(canonical) + " is already the project " + project.name);
    }
    std::string chosen;
    if (name.empty()) {
        chosen = derive_free_name(config, canonical);
    } else {
        if (auto refusal = check_chosen_name(config, name))
            return base::failed(*refusal);
        chosen = name;
    }
    Project project;
    project.name = chosen;
    project.path = canonical;
    config.projects.push_back(project);
    return project;
}

base::Result<Project*> rename_project(AppConfig& config, std::string_view old_name, std::string_view new_name)
{
    Project* project = find_project(config.projects, old_name);
    if (project == nullptr)
        return base::failed("there's no project called " + std::string(old_name));
    if (new_name == old_name)
        return base::failed("the project is already called " + std::string(new_name));
    if (auto broken = check_project_name(new_name))
        return base::failed(*broken);
    if (find_project(config.projects, new_name) != nullptr)
        return base::failed("there's already a project called " + std::string(new_name));
    if (new_name == PhpMyAdminName)
        return base::failed(phpmyadmin_message(new_name));
    std::string new_default = database_name_for(new_name);
    // The project goes on using the database it has, whatever its new name. A reserved one is the
    // exception: it is given up for the new name's default.
    std::string database = project_database_name(*project);
    if (is_mariadb_reserved_name(database))
        database = new_default;
    // Only reachable from a project that already had a reserved name: don't move it to another one.
    if (is_mariadb_reserved_name(database))
        return base::failed(reserved_database_message(database));
    // The project itself is left out of the search by its old name; otherwise it would be reported
    // as the owner of its own database.
    if (const Project* owner = find_project_by_database(config.projects, database, old_name))
        return base::failed(database_taken_message(database, *owner));
    project->name = new_name;
    // A database name is stored only when it differs from the new default. Renaming shop to store
    // stores shop; renaming back to shop makes the two equal again and clears it.
    project->database_name = new_default == database ? std::string() : database;
    return project;
}

bool remove_project_from_config(AppConfig& config, std::string_view name)
{
    auto found =
        std::find_if(config.projects.begin(), config.projects.end(), [&](const Project& p) { return p.name == name; });
    if (found == config.projects.end())
        return false;
    config.projects.erase(found);
    return true;
}

}  // namespace zephrakon::core

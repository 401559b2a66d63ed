/*
 * Turns the JSON settings file into an AppConfig and back. Loading reads the text, checks its
 * depth, parses it and then checks each member, stopping at the first fault. Members that aren't
 * interpreted are carried along in `other` and in each project's `extra`; saving starts from those
 * and lays the known members over them. Refusals are put together from the inside out: the entry's
 * fault, then its index, then the file's path.
 */
#include "core/settings/config_file.h"

#include "base/encodings/json_members.h"
#include "core/encodings/json_depth.h"
#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/files/lexical_path.h"
#include "core/names/database_names.h"
#include "core/projects/project_list.h"
#include "core/projects/project_names.h"
#include "core/protocol/keys.h"
#include "core/settings/data_folder.h"

namespace zephrakon::core {
namespace {

namespace keys = protocol::keys;
using nlohmann::json;

// A path read from the file, when it is a full path. A NUL would cut it short at every system
// call, so such a text is no path at all.
std::optional<std::filesystem::path> full_path_from_text(const std::string& text)
{
    if (text.find('\0') != std::string::npos)
        return std::nullopt;
    std::filesystem::path path = utf8_to_path(text);
    if (!path.is_absolute())
        return std::nullopt;
    // Normalised by its text alone, so "/srv/a/../b" is kept as "/srv/b".
    return lexically_normal_path(path);
}

// Reads one entry of "projects"; a refusal's message is what follows the entry's label.
base::Result<Project> read_project(const json& entry)
{
    const json* name = base::member(entry, keys::Name);
    const json* path = base::member(entry, keys::Path);
    // Both members are tested for presence and type before either is read, since
    // get<std::string>() throws on a value of another type.
    if (name == nullptr || path == nullptr || !name->is_string() || !path->is_string())
        return base::failed(" needs a \"name\" and a \"path\"");
    Project project;
    project.name = name->get<std::string>();
    if (auto broken = check_project_name(project.name))
        return base::failed(": " + *broken);
    auto full_path = full_path_from_text(path->get<std::string>());
    if (!full_path)
        return base::failed(": the path must be a full path");
    project.path = *full_path;
    // Both flags follow one rule: an absent member keeps the default, false, and a present one
    // must be a real boolean, so 1 or "true" is refused.
    for (auto [key, flag] : {std::pair{keys::On, &project.on}, std::pair{keys::KeepRunning, &project.keep_running}}) {
        const json* value = base::member(entry, key);
        if (value == nullptr)
            continue;
        if (!value->is_boolean())
            return base::failed(": " + std::string(key) + " must be true or false");
        *flag = value->get<bool>();
    }
    // Optional: when absent, database_name stays empty, which means that it follows from the
    // project's name.
    if (const json* database = base::member(entry, keys::DatabaseName)) {
        if (!database->is_string() || !is_valid_database_name(database->get_ref<const std::string&>()))
            return base::failed(": database_name may use only a-z, 0-9 and _");
        project.database_name = database->get<std::string>();
    }
    // What remains after the five known members are taken out is what a save must give back. An
    // entry that also has "colour": "red" keeps just that member here.
    project.extra = entry;
    for (std::string_view key : {keys::Name, keys::Path, keys::On, keys::KeepRunning, keys::DatabaseName})
        project.extra.erase(std::string(key));
    return project;
}

// Checks the parsed file; a refusal's message is what follows the file's path.
base::Result<AppConfig> read_config(json document)
{
    AppConfig config;
    if (const json* folder = base::member(document, keys::ProjectsDir)) {
        if (!folder->is_string())
            return base::failed(": projects_dir must be a path");
        config.projects_dir = full_path_from_text(folder->get<std::string>());
        // An empty result here means that the text was relative or held a NUL; a missing member
        // never gets this far and leaves the folder unset.
        if (!config.projects_dir)
            return base::failed(": projects_dir must be a full path");
    }
    if (const json* projects = base::member(document, keys::Projects)) {
        // The size is checked before the loop, so an overlong list is refused without reading an
        // entry.
        if (!projects->is_array() || projects->size() > MaxProjects)
            return base::failed(": projects must be a list of at most " + std::to_string(MaxProjects));
        for (std::size_t index = 0; index < projects->size(); ++index) {
            auto project = read_project((*projects)[index]);
            // The index counts from 0: a third entry without a path gives ": projects[2] needs a
            // "name" and a "path"".
            if (!project)
                return base::failed(": projects[" + std::to_string(index) + "]" + project.error());
            // Compared with the entries already accepted, so of two equal names the later one
            // causes the refusal.
            if (find_project(config.projects, project->name) != nullptr)
                return base::failed(": the name " + project->name + " is used twice");
            config.projects.push_back(std::move(*project));
        }
    }
    // Taken out only now that both members have been read; what is left becomes `other`, which a
    // save writes back.
    document.erase(std::string(keys::ProjectsDir));
    document.erase(std::string(keys::Projects));
    config.other = std::move(document);
    return config;
}

}  // namespace

std::filesystem::path config_path(const std::filesystem::path& data_folder)
{
    return DataFolder(data_folder).config_file();
}

base::Result<AppConfig> load_config(const std::filesystem::path& file)
{
    std::error_code status_error;
    // Only a file that is not found counts as empty. Any other status error goes on to the read
    // below: taken for an empty configuration, an existing file would lose its projects at the
    // next save.
    if (std::filesystem::status(file, status_error).type() == std::filesystem::file_type::not_found)
        return AppConfig{};
    std::string shown = path_to_utf8(file);
    auto text = read_file_limited(file, MaxConfigBytes);
    if (!text)
        return base::failed("can't read " + shown);
    // Strict JSON: no comments; the parser skips a leading byte-order mark and refuses ill-formed UTF-8.
    // A deeply nested hand-edited file would crash the program at its next save: it is refused
    // like any bad text, before it is parsed.
    json document =
        json_depth_allowed(*text) ? json::parse(*text, nullptr, false, false) : json(json::value_t::discarded);
    // With exceptions turned off, the parser reports bad text as a discarded value. A valid
    // document whose top level is a list or a number is refused with the same message.
    if (document.is_discarded() || !document.is_object())
        return base::failed(shown + " is not valid JSON");
    auto config = read_config(std::move(document));
    if (!config)
        return base::failed(shown + config.error());
    return config;
}

base::Result<void> save_config(const std::filesystem::path& file, const AppConfig& config)
{
    // The known members are written after this copy, so they win over members of the same name in
    // `other`. A value that isn't an object is replaced by an empty one, as setting a member by
    // key would throw on a list or a number.
    json document = config.other.is_object() ? config.other : json::object();
    if (config.projects_dir)
        document[std::string(keys::ProjectsDir)] = path_to_utf8(config.projects_dir->generic_string());
    json projects = json::array();
    for (const Project& project : config.projects) {
        json entry = project.extra.is_object() ? project.extra : json::object();
        entry[std::string(keys::Name)] = project.name;
        entry[std::string(keys::Path)] = path_to_utf8(project.path.generic_string());
        // Both flags are written even when false, so an entry that left them out gains them at the
        // first save.
        entry[std::string(keys::On)] = project.on;
        entry[std::string(keys::KeepRunning)] = project.keep_running;
        // An empty name means none is set: a stale member in `extra` must not bring one back.
        if (project.database_name.empty())
            entry.erase(std::string(keys::DatabaseName));
        else
            entry[std::string(keys::DatabaseName)] = project.database_name;
        projects.push_back(std::move(entry));
    }
    document[std::string(keys::Projects)] = std::move(projects);
    // With the default handler, dump throws on ill-formed UTF-8, which a path's bytes may contain
    // on Linux; replacing the sequence lets the save go through.
    std::string text = document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    return write_text_file(file, text);
}

std::optional<std::filesystem::path> default_projects_dir()
{
    // An unset or relative HOME gives no folder rather than one that depends on the working
    // directory.
    auto home = env_absolute_path("HOME");
    if (!home)
        return std::nullopt;
    return *home / "Zephrakon" / "projects";
}

}  // namespace zephrakon::core

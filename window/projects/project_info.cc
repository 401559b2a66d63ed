#include "window/projects/project_info.h"

#include "client/project_entries.h"
#include "core/encodings/ascii_text.h"
#include "core/encodings/json_members.h"
#include "core/protocol/keys.h"
#include "window/shell/text_direction.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

namespace keys = core::protocol::keys;

using core::bool_member;
using core::text_or_empty;

std::string embed_ltr(std::string_view text, UiLanguage language)
{
    if (!is_rtl(language))
        return std::string(text);
    return force_ltr(text);
}

std::vector<std::string> json_text_list(const nlohmann::json& object, std::string_view key)
{
    std::vector<std::string> texts;
    const auto* member = core::array_member(object, key);
    if (member == nullptr)
        return texts;
    for (const auto& element : *member) {
        if (element.is_string() && !element.get_ref<const std::string&>().empty())
            texts.push_back(element.get<std::string>());
    }
    return texts;
}

namespace {

ProjectWants read_wants(const nlohmann::json& wants)
{
    ProjectWants read;
    if (const std::string* php = core::text_member(wants, keys::Php))
        read.php = *php;
    else if (core::bool_member(wants, keys::Php) == false)
        read.php_off = true;
    read.node = text_or_empty(wants, keys::Node);
    read.python = text_or_empty(wants, keys::Python);
    read.database = text_or_empty(wants, keys::Database);
    read.web = text_or_empty(wants, keys::Web) == "apache" ? "apache" : "nginx";
    read.extensions = json_text_list(wants, keys::Extensions);
    const auto* ini = core::object_member(wants, keys::PhpIni);
    if (ini != nullptr) {
        for (const auto& [key, value] : ini->items()) {
            if (value.is_string())
                read.php_ini[key] = value.get<std::string>();
        }
    }
    return read;
}

// The window's state of a project and the detail line it brings.
void read_state(const client::ProjectCondition& condition, UiLanguage language, ProjectInfo& project)
{
    switch (condition.state) {
    case client::ProjectState::on:
        project.state = ProjectState::on;
        return;
    case client::ProjectState::running:
        project.state = ProjectState::running;
        return;
    case client::ProjectState::starting:
        project.state = ProjectState::starting;
        return;
    case client::ProjectState::sleeping:
        project.state = ProjectState::sleeping;
        return;
    case client::ProjectState::failed:
        project.state = ProjectState::problem;
        project.detail = ui_text(language,
                                 condition.server == client::ProjectServer::php ? UiTextId::php_cant_start
                                                                                : UiTextId::projects_server_cant_start);
        return;
    case client::ProjectState::off:
        project.state = ProjectState::off;
        if (!condition.missing.empty())
            project.detail = ui_text_format(language, UiTextId::needs, {condition.missing});
        return;
    case client::ProjectState::needs_download:
        project.state = ProjectState::needs_download;
        project.detail = ui_text_format(language, UiTextId::needs, {condition.missing});
        return;
    case client::ProjectState::problem:
        break;
    }
    project.state = ProjectState::problem;
    project.detail = embed_ltr(condition.problem, language);
}

bool is_served(ProjectState state)
{
    return state == ProjectState::running || state == ProjectState::sleeping || state == ProjectState::starting ||
        state == ProjectState::on;
}

}  // namespace

std::string database_kind_name(std::string_view database)
{
    auto dash = database.find('-');
    auto kind = database.substr(0, dash);
    auto lowered = core::ascii_lower(kind);
    std::string name;
    if (lowered == "mariadb")
        name = "MariaDB";
    else if (lowered == "mysql")
        name = "MySQL";
    else if (lowered == "postgres" || lowered == "postgresql")
        name = "PostgreSQL";
    else
        name = std::string(kind);
    if (dash != std::string_view::npos && dash + 1 < database.size())
        name += " " + std::string(database.substr(dash + 1));
    return name;
}

ProjectInfo read_project_detail(const nlohmann::json& entry, UiLanguage language)
{
    const client::ProjectEntry read = client::read_project_entry(entry);
    ProjectInfo project;
    project.name = read.name;
    project.on = read.on;
    project.keep_running = read.keep_running;
    read_state(read.condition, language, project);
    if (is_served(project.state))
        project.address = read.address;
    if (project.address.empty() && project.detail.empty() && !read.path.empty())
        project.detail = embed_ltr(read.path, language);

    project.php = read.php;
    project.python = read.python;
    project.node = read.node;
    project.database = text_or_empty(entry, keys::Database);
    if (!project.php.empty())
        project.chips.push_back("PHP " + project.php);
    if (!project.python.empty())
        project.chips.push_back("Python " + project.python);
    if (!project.node.empty())
        project.chips.push_back("Node " + project.node);
    if (!project.database.empty())
        project.chips.push_back(database_kind_name(project.database));

    project.missing = json_text_list(entry, keys::Missing);
    project.path = read.path;
    project.database_name = read.database_name;
    if (entry.is_object()) {
        const auto* wants = core::object_member(entry, keys::Wants);
        if (wants != nullptr)
            project.wants = read_wants(*wants);
    }
    project.static_site = bool_member(entry, keys::Static).value_or(false);
    project.php_files = bool_member(entry, keys::PhpFiles).value_or(false);
    if (project.static_site)
        project.chips.emplace_back(ui_text(language, UiTextId::static_chip));
    if (text_or_empty(entry, keys::Web) == "apache")
        project.chips.push_back("Apache");
    else if (project.wants && project.wants->web == "nginx")
        project.chips.push_back("nginx");
    return project;
}

std::vector<ProjectInfo> read_projects_list(const nlohmann::json& result, UiLanguage language)
{
    std::vector<ProjectInfo> projects;
    const auto* list = core::array_member(result, keys::Projects);
    if (list == nullptr)
        return projects;
    for (const auto& entry : *list) {
        if (text_or_empty(entry, keys::Name).empty())
            continue;
        projects.push_back(read_project_detail(entry, language));
    }
    return projects;
}

}  // namespace zephrakon::window

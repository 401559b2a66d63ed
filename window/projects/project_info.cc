#include "window/projects/project_info.h"

#include "client/reply_fields.h"
#include "core/encodings/ascii_text.h"
#include "window/shell/text_direction.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using client::json_string_or_empty;
using client::json_true;

std::string embed_ltr(std::string_view text, UiLanguage language)
{
    if (!is_rtl(language))
        return std::string(text);
    return force_ltr(text);
}

std::vector<std::string> json_text_list(const nlohmann::json& object, std::string_view key)
{
    std::vector<std::string> texts;
    if (!object.is_object())
        return texts;
    auto member = object.find(key);
    if (member == object.end() || !member->is_array())
        return texts;
    for (const auto& element : *member) {
        if (element.is_string() && !element.get_ref<const std::string&>().empty())
            texts.push_back(element.get<std::string>());
    }
    return texts;
}

std::string missing_text(const nlohmann::json& entry)
{
    std::string joined;
    if (!entry.is_object())
        return joined;
    auto member = entry.find("missing");
    if (member == entry.end() || !member->is_array())
        return joined;
    bool first = true;
    for (const auto& element : *member) {
        if (!element.is_string())
            continue;
        if (!first)
            joined += ", ";
        joined += element.get_ref<const std::string&>();
        first = false;
    }
    return joined;
}

namespace {

ProjectWants read_wants(const nlohmann::json& wants)
{
    ProjectWants read;
    auto php = wants.find("php");
    if (php != wants.end()) {
        if (php->is_string())
            read.php = php->get<std::string>();
        else if (php->is_boolean() && !php->get<bool>())
            read.php_off = true;
    }
    read.node = json_string_or_empty(wants, "node");
    read.python = json_string_or_empty(wants, "python");
    read.database = json_string_or_empty(wants, "database");
    read.web = json_string_or_empty(wants, "web") == "apache" ? "apache" : "nginx";
    read.extensions = json_text_list(wants, "extensions");
    auto ini = wants.find("php_ini");
    if (ini != wants.end() && ini->is_object()) {
        for (const auto& [key, value] : ini->items()) {
            if (value.is_string())
                read.php_ini[key] = value.get<std::string>();
        }
    }
    return read;
}

void read_state(const nlohmann::json& entry, const std::string& missing, UiLanguage language, ProjectInfo& project)
{
    auto state = json_string_or_empty(entry, "state");
    auto run = json_string_or_empty(entry, "run");
    if (state == "ready") {
        if (run == "failed") {
            project.state = ProjectState::problem;
            bool other_server = !json_string_or_empty(entry, "node").empty() ||
                !json_string_or_empty(entry, "python").empty() || json_string_or_empty(entry, "web") == "apache";
            project.detail =
                ui_text(language, other_server ? UiTextId::projects_server_cant_start : UiTextId::php_cant_start);
        } else if (run == "starting") {
            project.state = ProjectState::starting;
        } else if (run == "sleeping") {
            project.state = ProjectState::sleeping;
        } else {
            project.state = ProjectState::running;
        }
    } else if (state == "off") {
        project.state = ProjectState::off;
        if (!missing.empty())
            project.detail = ui_text_format(language, UiTextId::needs, {missing});
    } else if (state == "needs_download") {
        project.state = ProjectState::needs_download;
        project.detail = ui_text_format(language, UiTextId::needs, {missing});
    } else {
        project.state = ProjectState::problem;
        project.detail = embed_ltr(json_string_or_empty(entry, "problem"), language);
    }
}

bool is_served(ProjectState state)
{
    return state == ProjectState::running || state == ProjectState::sleeping || state == ProjectState::starting;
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
    ProjectInfo project;
    project.name = json_string_or_empty(entry, "name");
    project.on = json_true(entry, "on");
    project.keep_running = json_true(entry, "keep_running");
    auto path = json_string_or_empty(entry, "path");
    auto missing = missing_text(entry);
    read_state(entry, missing, language, project);
    if (is_served(project.state))
        project.address = json_string_or_empty(entry, "address");
    if (project.address.empty() && project.detail.empty() && !path.empty())
        project.detail = embed_ltr(path, language);

    project.php = json_string_or_empty(entry, "php");
    project.python = json_string_or_empty(entry, "python");
    project.node = json_string_or_empty(entry, "node");
    project.database = json_string_or_empty(entry, "database");
    if (!project.php.empty())
        project.chips.push_back("PHP " + project.php);
    if (!project.python.empty())
        project.chips.push_back("Python " + project.python);
    if (!project.node.empty())
        project.chips.push_back("Node " + project.node);
    if (!project.database.empty())
        project.chips.push_back(database_kind_name(project.database));

    project.missing = json_text_list(entry, "missing");
    project.path = path;
    project.database_name = json_string_or_empty(entry, "database_name");
    if (entry.is_object()) {
        auto wants = entry.find("wants");
        if (wants != entry.end() && wants->is_object())
            project.wants = read_wants(*wants);
    }
    project.static_site = json_true(entry, "static");
    project.php_files = json_true(entry, "php_files");
    if (project.static_site)
        project.chips.emplace_back(ui_text(language, UiTextId::static_chip));
    if (json_string_or_empty(entry, "web") == "apache")
        project.chips.push_back("Apache");
    else if (project.wants && project.wants->web == "nginx")
        project.chips.push_back("nginx");
    return project;
}

std::vector<ProjectInfo> read_projects_list(const nlohmann::json& result, UiLanguage language)
{
    std::vector<ProjectInfo> projects;
    if (!result.is_object())
        return projects;
    auto list = result.find("projects");
    if (list == result.end() || !list->is_array())
        return projects;
    for (const auto& entry : *list) {
        if (json_string_or_empty(entry, "name").empty())
            continue;
        projects.push_back(read_project_detail(entry, language));
    }
    return projects;
}

}  // namespace zephrakon::window

/*
 * Maps the client's parsed project details onto what a list row shows: a state, one detail line,
 * an address and chips. Both public readers meet in project_info, which lets read_state set the
 * state and detail first, because the address and the fallback detail depend on them. Paths and
 * problem texts pass through embed_ltr, so they keep their reading order in a right-to-left
 * language.
 */
#include "window/projects/project_info.h"

#include "client/project_details.h"
#include "core/encodings/ascii_text.h"
#include "core/encodings/text_direction.h"
#include "window/projects/missing_runtimes.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

std::string embed_ltr(std::string_view text, UiLanguage language)
{
    if (!is_rtl(language))
        return std::string(text);
    return core::force_ltr(text);
}

std::vector<std::string> json_text_list(const nlohmann::json& object, std::string_view key)
{
    return client::non_empty_texts(object, key);
}

namespace {

// The window's state of a project and the detail line it brings.
void read_state(const client::ProjectCondition& condition, const std::vector<std::string>& missing, UiLanguage language,
                ProjectInfo& project)
{
    // Every listed state returns by itself except problem, which leaves the switch for the ending
    // below. A value outside the enum ends there too, so it shows as a problem instead of keeping
    // the default, off.
    switch (condition.state) {
    case client::ProjectState::starting:
        project.state = ProjectState::starting;
        return;
    case client::ProjectState::on:
    case client::ProjectState::running:
    case client::ProjectState::sleeping:
        // Served: asleep only when its server says so; no run, or one this window doesn't know,
        // counts as running.
        project.state = condition.run == "sleeping" ? ProjectState::sleeping : ProjectState::running;
        return;
    case client::ProjectState::failed:
        project.state = ProjectState::problem;
        project.detail = ui_text(language,
                                 condition.server == client::ProjectServer::php ? UiTextId::php_cant_start
                                                                                : UiTextId::projects_server_cant_start);
        return;
    case client::ProjectState::off:
        project.state = ProjectState::off;
        // An off project that lacks runtimes stays off and only names them in its line; the
        // needs_download state sets the line without this check.
        if (!missing.empty())
            project.detail = needs_runtimes_line(missing, language);
        return;
    case client::ProjectState::needs_download:
        project.state = ProjectState::needs_download;
        project.detail = needs_runtimes_line(missing, language);
        return;
    case client::ProjectState::problem:
        break;
    }
    project.state = ProjectState::problem;
    project.detail = embed_ltr(condition.problem, language);
}

// Decides whether a row keeps its address. Without one, matches_search can find the project by
// name only.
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
    // Lowered for the comparison only, so "MARIADB-11.4" is still "MariaDB 11.4" while an unknown
    // kind keeps its own spelling.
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
    // A dash at the very end brings no version: "mysql-" is just "MySQL", without a trailing
    // space.
    if (dash != std::string_view::npos && dash + 1 < database.size())
        name += " " + std::string(database.substr(dash + 1));
    return name;
}

namespace {

ProjectInfo project_info(const client::ProjectDetails& details, UiLanguage language)
{
    const client::ProjectEntry& read = details.entry;
    ProjectInfo project;
    project.name = read.name;
    project.on = read.on;
    project.keep_running = read.keep_running;
    read_state(read.condition, details.missing, language, project);
    // Needs the state read_state has just set; moved above that call, it would see the default,
    // off, and drop each address.
    if (is_served(project.state))
        project.address = read.address;
    // The folder is the last resort for the second line: an off project with nothing missing shows
    // its path, while a served one with an address leaves the detail empty.
    if (project.address.empty() && project.detail.empty() && !read.path.empty())
        project.detail = embed_ltr(read.path, language);

    project.php = read.php;
    project.python = read.python;
    project.node = read.node;
    project.database = details.database;
    // Chips keep the order they are pushed in: PHP, Python, Node, database, static, then the web
    // server.
    if (!project.php.empty())
        project.chips.push_back("PHP " + project.php);
    if (!project.python.empty())
        project.chips.push_back("Python " + project.python);
    if (!project.node.empty())
        project.chips.push_back("Node " + project.node);
    if (!project.database.empty())
        project.chips.push_back(database_kind_name(project.database));

    project.missing = details.missing;
    project.path = read.path;
    project.database_name = read.database_name;
    project.wants = details.wants;
    project.static_site = details.static_site;
    project.php_files = details.php_files;
    if (project.static_site)
        project.chips.emplace_back(ui_text(language, UiTextId::static_chip));
    // A reported Apache wins over the project's own wish for nginx. When neither applies there is
    // no web server chip, unlike on the shared sites card, which always has one.
    if (details.web == "apache")
        project.chips.push_back("Apache");
    else if (project.wants && project.wants->web == "nginx")
        project.chips.push_back("nginx");
    return project;
}

}  // namespace

ProjectInfo read_project_detail(const nlohmann::json& entry, UiLanguage language)
{
    // A single entry is kept even without a name; only the list reader drops nameless ones.
    return project_info(client::read_project_details(entry), language);
}

std::vector<ProjectInfo> read_projects_list(const nlohmann::json& result, UiLanguage language)
{
    std::vector<ProjectInfo> projects;
    for (const client::ProjectDetails& details : client::read_project_details_list(result)) {
        if (!details.entry.name.empty())
            projects.push_back(project_info(details, language));
    }
    return projects;
}

}  // namespace zephrakon::window

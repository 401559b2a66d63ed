/*
 * Turns a project's wants and the installed runtimes into menu rows. A version row begins empty,
 * receives its fixed entries, and then add_version_choices appends the series and moves `chosen`
 * to the wanted one; with nothing wanted, `chosen` stays on a fixed entry. The order of the rows
 * matters, since shared_version_menus keeps the first two by position. shown_choice later reads a
 * finished row and lets a waiting choice override its own.
 */
#include "window/panel/panel_versions.h"

#include "window/projects/missing_runtimes.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using window::UiTextId;

namespace {

// What sets one version menu apart. `runtime` is the name looked up among the installed runtimes,
// while the prefixes turn a bare series into the stored value and the shown label: for the
// database, series "11.4" becomes "mariadb-11.4" and "MariaDB 11.4".
struct Kind {
    const char* key;
    UiTextId label;
    const char* runtime;
    const char* value_prefix;
    const char* label_prefix;
};

const Kind php_kind{"php", UiTextId::main_php, "php", "", ""};
const Kind database_kind{"database", UiTextId::main_database, "mariadb", "mariadb-", "MariaDB "};
const Kind node_kind{"node", UiTextId::node_js, "node", "", ""};
const Kind python_kind{"python", UiTextId::python, "python", "", ""};

// `chosen` starts at 0, so the first entry a caller pushes is the default until something moves
// it.
VersionRow empty_row(const Kind& kind, window::UiLanguage language)
{
    return {kind.key, std::string(window::ui_text(language, kind.label)), {}, 0, false};
}

// The installed series, newest first, and the wanted series marked "not installed" when it is
// missing; the wanted one becomes the chosen entry.
void add_version_choices(VersionRow& row, const Kind& kind, const std::string& wanted,
                         const window::RuntimeInfo& installed, window::UiLanguage language)
{
    // The wanted version is reduced to its series because the installed list is compared by
    // series; an empty one stays empty and matches nothing.
    auto series = wanted.empty() ? std::string() : window::version_series(kind.runtime, wanted);
    std::string prefix = kind.value_prefix;
    bool found = false;
    for (const auto& each : window::installed_series(installed, kind.runtime)) {
        row.choices.push_back({kind.label_prefix + each, prefix + each});
        if (each == series) {
            row.chosen = row.choices.size() - 1;
            found = true;
        }
    }
    // Returning here leaves the caller's default, or the match just found, in place. Otherwise the
    // missing series goes last, so the menu can still show what the project asks for.
    if (series.empty() || found)
        return;
    row.choices.push_back({window::ui_text_format(language, UiTextId::main_not_installed, {kind.label_prefix + series}),
                           prefix + series});
    row.chosen = row.choices.size() - 1;
}

VersionRow php_row(const window::ProjectInfo& project, const window::ProjectWants& wants,
                   const window::RuntimeInfo& installed, window::UiLanguage language, bool panel)
{
    auto row = empty_row(php_kind, language);
    bool other_runtime = !wants.node.empty() || !wants.python.empty() || project.static_site;
    auto wanted = wants.php;
    if (panel) {
        row.choices.push_back({std::string(window::ui_text(language, UiTextId::none)), "none"});
        row.choices.push_back({std::string(window::ui_text(language, UiTextId::main_newest_installed)), "newest"});
        row.implicit = wants.php.empty() && !wants.php_off;
        // The indexes rely on the two pushes above: 0 is None, 1 is the newest. A named version
        // starts at 1 too, and add_version_choices then moves it to its own entry.
        row.chosen = row.implicit ? (other_runtime ? 0 : 1) : (wants.php_off ? 0 : 1);
        // "newest" already has its entry; left in place, it would be looked up as a series and
        // could be added again as not installed.
        if (wanted == "newest")
            wanted.clear();
    } else {
        // Both labels stand for the same absent value; the label only tells what leaving PHP
        // unnamed means beside another runtime or a static site.
        auto first = wants.php.empty() && other_runtime ? UiTextId::none : UiTextId::main_newest_installed;
        row.choices.push_back({std::string(window::ui_text(language, first)), std::nullopt});
    }
    add_version_choices(row, php_kind, wanted, installed, language);
    return row;
}

VersionRow database_row(const std::string& database, const window::RuntimeInfo& installed, window::UiLanguage language)
{
    auto row = empty_row(database_kind, language);
    row.choices.push_back({std::string(window::ui_text(language, UiTextId::none)), std::nullopt});
    std::string prefix = database_kind.value_prefix;
    // "mariadb-11.4" gives "11.4", while "mysql-8.0" gives an empty string, so that
    // add_version_choices lists the installed series without choosing one.
    auto wanted = database.starts_with(prefix) ? database.substr(prefix.size()) : std::string();
    add_version_choices(row, database_kind, wanted, installed, language);
    // Another kind of database ("mysql-8.0") is kept as the file names it.
    if (!database.empty() && wanted.empty()) {
        // The value is the full text from the file, so choosing this entry again sends back the
        // same database.
        row.choices.push_back({window::database_kind_name(database), database});
        row.chosen = row.choices.size() - 1;
    }
    return row;
}

VersionRow app_row(const Kind& kind, const std::string& wanted, const window::RuntimeInfo& installed,
                   window::UiLanguage language)
{
    auto row = empty_row(kind, language);
    row.choices.push_back({std::string(window::ui_text(language, UiTextId::none)), std::nullopt});
    add_version_choices(row, kind, wanted, installed, language);
    return row;
}

}  // namespace

std::vector<VersionRow> new_project_versions(const window::ProjectInfo& project, const window::RuntimeInfo& installed,
                                             window::UiLanguage language, bool panel)
{
    // A project without wants is treated as one whose wants are all at their defaults, so each row
    // can read them without a check.
    const auto wants = project.wants.value_or(window::ProjectWants{});
    std::vector<VersionRow> rows;
    rows.push_back(php_row(project, wants, installed, language, panel));
    rows.push_back(database_row(wants.database, installed, language));
    // nginx is chosen for every value other than "apache", an empty one included.
    VersionRow web{"web",
                   std::string(window::ui_text(language, UiTextId::web_server)),
                   {{"nginx", "nginx"}, {"Apache", "apache"}},
                   wants.web == "apache" ? 1U : 0U,
                   false};
    rows.push_back(std::move(web));
    rows.push_back(app_row(node_kind, wants.node, installed, language));
    // Python comes last, so leaving it out shifts no other row.
    if (!wants.python.empty() || installed.contains("python"))
        rows.push_back(app_row(python_kind, wants.python, installed, language));
    return rows;
}

std::vector<VersionRow> project_version_rows(const window::ProjectInfo& project, const window::RuntimeInfo& installed,
                                             window::UiLanguage language)
{
    return new_project_versions(project, installed, language, true);
}

std::vector<VersionRow> shared_version_menus(const window::SharedSitesInfo& shared,
                                             const window::RuntimeInfo& installed, window::UiLanguage language)
{
    window::ProjectInfo sites;
    // The wants must exist before their fields are set below, as writing through an empty optional
    // is undefined.
    sites.wants = window::ProjectWants{};
    sites.wants->php = shared.php;
    sites.wants->database = shared.database;
    sites.wants->web = shared.web;
    auto rows = new_project_versions(sites, installed, language, false);
    // Keeps PHP and the database. The web row is dropped and built anew with other labels and
    // Apache first, so here Apache is the default and "nginx" is entry 1.
    rows.resize(2);
    VersionRow web{"web",
                   std::string(window::ui_text(language, UiTextId::web_server)),
                   {{std::string(window::ui_text(language, UiTextId::apache_htaccess_works)), "apache"},
                    {std::string(window::ui_text(language, UiTextId::nginx_lighter_no_htaccess)), "nginx"}},
                   shared.web == "nginx" ? 1U : 0U,
                   false};
    rows.push_back(std::move(web));
    return rows;
}

std::size_t shown_choice(const VersionRow& row, const std::optional<std::string>* pending)
{
    // A null pointer means nothing waits, whereas a pointer to an empty optional is a waiting
    // choice of the entry without a value, and the loop below matches it.
    if (pending == nullptr)
        return row.chosen;
    for (std::size_t at = 0; at < row.choices.size(); ++at) {
        if (row.choices[at].value == *pending)
            return at;
    }
    // A waiting value that the menu lacks falls back to the row's own entry, which may be past the
    // end, so check the result before indexing.
    return row.chosen;
}

}  // namespace zephrakon::window

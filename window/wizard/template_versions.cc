/*
 * Turns a template's wishes into menu rows, each with one choice preselected. For a runtime,
 * runtime_menu lists the installed series and marks the wanted one, then add_menu adjusts that
 * mark in two passes: first towards an installed series, then towards the user's default. The
 * passes move only the chosen index and never add a choice, so a series must already be in the row
 * to be picked. The web server row names no runtime and skips both passes. Picking the newest
 * series by position relies on installed_series giving the newest first.
 */
#include "window/wizard/template_versions.h"

#include <algorithm>

#include "window/projects/missing_runtimes.h"
#include "window/projects/version_order.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {
namespace {

// Describes one runtime's menu. `runtime` is the name used to look up series and defaults, while
// the prefixes turn a bare series into a choice: for the database, "11.4" gets the value
// "mariadb-11.4" and the label "MariaDB 11.4". With empty prefixes the value is the bare series.
struct MenuKind {
    const char* key;
    UiTextId label;
    const char* runtime;
    const char* value_prefix;
    const char* label_prefix;
};

const MenuKind php_kind{"php", UiTextId::main_php, "php", "", ""};
const MenuKind database_kind{"database", UiTextId::main_database, "mariadb", "mariadb-", "MariaDB "};
const MenuKind node_kind{"node", UiTextId::node_js, "node", "", ""};
const MenuKind python_kind{"python", UiTextId::python, "python", "", ""};

// The series to preselect for `wanted`: itself when it is installed, offered or the list isn't
// known; else the newest installed series, else the newest offered one.
std::string obtainable_series(const MenuKind& kind, const std::string& wanted, const RuntimeInfo& installed,
                              const RuntimeInfo& offered)
{
    // An empty wish stays empty, which leaves the menu on its first entry.
    auto series = wanted.empty() ? std::string() : version_series(kind.runtime, wanted);
    const auto have = installed_series(installed, kind.runtime);
    const auto can_get = installed_series(offered, kind.runtime);
    const auto holds = [&](const std::vector<std::string>& all) {
        return std::find(all.begin(), all.end(), series) != all.end();
    };
    // An empty offered list means it isn't known yet, so the wish is kept rather than replaced on
    // a guess.
    if (series.empty() || can_get.empty() || holds(have) || holds(can_get))
        return series;
    // Reached only when the wish can be neither used nor fetched. With 7.4 wanted, 8.3 and 8.2
    // installed and 8.4 and 8.3 offered, this gives 8.3; with nothing installed it gives 8.4.
    // can_get isn't empty here, so front() is valid.
    return have.empty() ? can_get.front() : have.front();
}

// A menu whose first entry leaves the choice to the service; then the installed series, newest
// first, and the wanted series marked "not installed" when it is missing.
VersionRow runtime_menu(const MenuKind& kind, UiTextId first, const std::string& wanted, const RuntimeInfo& installed,
                        const RuntimeInfo& offered, UiLanguage language)
{
    VersionRow row{kind.key, std::string(ui_text(language, kind.label)), {}, 0, false};
    // This entry has no value, which is how the later passes recognise that no series was chosen.
    row.choices.push_back({std::string(ui_text(language, first)), std::nullopt});
    const auto series = obtainable_series(kind, wanted, installed, offered);
    bool found = false;
    for (const auto& each : installed_series(installed, kind.runtime)) {
        row.choices.push_back({kind.label_prefix + each, kind.value_prefix + each});
        if (each == series) {
            row.chosen = row.choices.size() - 1;
            found = true;
        }
    }
    // The missing series goes last, after the installed ones, and is still preselected;
    // prefer_installed_series may then move the choice away from it.
    if (!series.empty() && !found) {
        row.choices.push_back({ui_text_format(language, UiTextId::main_not_installed, {kind.label_prefix + series}),
                               kind.value_prefix + series});
        row.chosen = row.choices.size() - 1;
    }
    return row;
}

bool is_installed(const MenuKind& kind, const RuntimeInfo& installed, const std::string& series)
{
    auto all = installed_series(installed, kind.runtime);
    return std::find(all.begin(), all.end(), series) != all.end();
}

// The chosen series without the kind's prefix; empty when the choice names none.
std::string chosen_series(const MenuKind& kind, const VersionRow& row)
{
    // Both checks must come before the value is read: the index could lie outside the list, and
    // the first entry has no value.
    if (row.chosen >= row.choices.size() || !row.choices[row.chosen].value)
        return {};
    const auto& value = *row.choices[row.chosen].value;
    // A database of another kind lacks the prefix and so counts as no series, which keeps both
    // passes from replacing it. An empty prefix matches every value and returns it whole.
    return value.starts_with(kind.value_prefix) ? value.substr(std::string(kind.value_prefix).size()) : std::string();
}

// A series that isn't installed gives way to the newest installed one that is at least as new.
void prefer_installed_series(const MenuKind& kind, VersionRow& row, const RuntimeInfo& installed)
{
    auto wanted = chosen_series(kind, row);
    if (wanted.empty() || is_installed(kind, installed, wanted))
        return;
    std::string prefix = kind.value_prefix;
    for (std::size_t at = 0; at < row.choices.size(); ++at) {
        const auto& value = row.choices[at].value;
        if (!value || !value->starts_with(prefix))
            continue;
        auto series = value->substr(prefix.size());
        // Choices run newest first, so the first match is the newest. With 8.1 wanted and 8.4 and
        // 8.2 installed, 8.4 is chosen; with only 7.4 installed nothing matches and the entry
        // marked as not installed stays chosen.
        if (is_installed(kind, installed, series) && !version_newer(wanted, series)) {
            row.chosen = at;
            return;
        }
    }
}

// The user's default for new projects, when it is installed and not older than what the
// template asks for; a menu left at None keeps None (PHP's first entry is "newest", not None).
void apply_default_series(const MenuKind& kind, VersionRow& row, const std::string& wanted,
                          const RuntimeInfo& installed, const RuntimeDefaults& defaults)
{
    auto found = defaults.find(kind.runtime);
    if (found == defaults.end() || row.chosen >= row.choices.size())
        return;
    if (std::string(kind.key) != "php" && chosen_series(kind, row).empty())
        return;
    const auto& series = found->second;
    if (!is_installed(kind, installed, series))
        return;
    // Compares with what the template itself asked for, not with the series now preselected. If it
    // asks for 8.2, a default of 8.3 is taken and a default of 8.1 is ignored.
    if (!wanted.empty() && version_newer(version_series(kind.runtime, wanted), series))
        return;
    for (std::size_t at = 0; at < row.choices.size(); ++at) {
        if (row.choices[at].value == std::string(kind.value_prefix) + series) {
            row.chosen = at;
            return;
        }
    }
}

VersionRow database_menu(const std::string& database, const RuntimeInfo& installed, const RuntimeInfo& offered,
                         UiLanguage language)
{
    // 8 is the length of "mariadb-".
    auto wanted = database.starts_with("mariadb-") ? database.substr(8) : std::string();
    auto row = runtime_menu(database_kind, UiTextId::none, wanted, installed, offered, language);
    // A database that isn't a MariaDB series gets its own entry, carrying the template's full name
    // for it as the value, and is preselected.
    if (!database.empty() && wanted.empty()) {
        row.choices.push_back({database_kind_name(database), database});
        row.chosen = row.choices.size() - 1;
    }
    return row;
}

// The default comes last so that it has the final word over the installed series picked before it.
void add_menu(std::vector<VersionRow>& menus, const MenuKind& kind, VersionRow row, const std::string& wanted,
              const RuntimeInfo& installed, const RuntimeDefaults& defaults)
{
    prefer_installed_series(kind, row, installed);
    apply_default_series(kind, row, wanted, installed, defaults);
    menus.push_back(std::move(row));
}

}  // namespace

std::vector<VersionRow> template_version_menus(const TemplateInfo& item, const RuntimeInfo& installed,
                                               const RuntimeInfo& offered, UiLanguage language,
                                               const RuntimeDefaults& defaults)
{
    // A template without a config is treated as one with no wishes; it still gets the PHP,
    // database and web server menus when it declares PHP.
    ProjectWants wants = item.config.value_or(ProjectWants{});
    std::vector<VersionRow> menus;
    const auto menu = [&](const MenuKind& kind, UiTextId first, const std::string& wanted) {
        add_menu(menus, kind, runtime_menu(kind, first, wanted, installed, offered, language), wanted, installed,
                 defaults);
    };
    if (item.php_declared) {
        bool other_runtime = wants.php.empty() && (!wants.node.empty() || !wants.python.empty());
        menu(php_kind, other_runtime ? UiTextId::none : UiTextId::main_newest_installed, wants.php);
    }
    // A template that declares PHP gets this menu even when it names no database; the row then
    // starts at None.
    if (item.php_declared || !wants.database.empty()) {
        auto wanted = wants.database.starts_with("mariadb-") ? wants.database.substr(8) : std::string();
        add_menu(menus, database_kind, database_menu(wants.database, installed, offered, language), wanted, installed,
                 defaults);
    }
    if (item.php_declared) {
        // The chosen index follows the order of the choices above it: 0 is nginx, 1 is Apache. Any
        // wish other than "apache" selects nginx.
        VersionRow web{"web",
                       std::string(ui_text(language, UiTextId::web_server)),
                       {{"nginx", "nginx"}, {"Apache", "apache"}},
                       wants.web == "apache" ? 1U : 0U,
                       false};
        menus.push_back(std::move(web));
    }
    if (!wants.node.empty())
        menu(node_kind, UiTextId::none, wants.node);
    if (!wants.python.empty())
        menu(python_kind, UiTextId::none, wants.python);
    return menus;
}

}  // namespace zephrakon::window

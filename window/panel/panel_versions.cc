#include "window/panel/panel_versions.h"

#include <algorithm>

#include "window/projects/missing_runtimes.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using window::UiTextId;

namespace {

struct Kind {
    const char* key;
    UiTextId label;
    const char* runtime;
    const char* value_prefix;
    const char* label_prefix;
};

// A runtime's row: "none" where a project may go without it, the installed series, and the
// wanted one marked "not installed" when it is missing.
VersionRow runtime_row(const Kind& kind, const std::string& wanted, bool optional, const window::RuntimeInfo& installed,
                       window::UiLanguage language)
{
    VersionRow row{kind.key, std::string(window::ui_text(language, kind.label)), {}, 0, false};
    if (optional)
        row.choices.push_back({std::string(window::ui_text(language, UiTextId::none)), "none"});
    std::string prefix = kind.value_prefix;
    for (const auto& series : window::installed_series(installed, kind.runtime))
        row.choices.push_back({kind.label_prefix + series, prefix + series});
    if (wanted.empty())
        return row;
    auto value = wanted.starts_with(prefix) ? wanted : prefix + window::version_series(kind.runtime, wanted);
    auto found = std::find_if(row.choices.begin(), row.choices.end(),
                              [&](const VersionChoice& choice) { return choice.value == value; });
    if (found == row.choices.end()) {
        auto shown = kind.label_prefix + value.substr(prefix.size());
        row.choices.push_back({window::ui_text_format(language, UiTextId::main_not_installed, {shown}), value});
        found = row.choices.end() - 1;
    }
    row.chosen = static_cast<std::size_t>(found - row.choices.begin());
    return row;
}

VersionRow php_row(const window::ProjectInfo& project, const window::RuntimeInfo& installed,
                   window::UiLanguage language)
{
    const Kind kind{"php", UiTextId::main_php, "php", "", ""};
    const auto& wants = project.wants;
    std::string wanted = wants ? wants->php : "";
    if (wants && wants->php_off)
        wanted = "none";
    auto row = runtime_row(kind, wanted == "none" ? "" : wanted, true, installed, language);
    // The service's own choice heads the menu; a project that names none shows it.
    row.choices.insert(row.choices.begin(),
                       {std::string(window::ui_text(language, UiTextId::main_newest_installed)), std::nullopt});
    if (wanted == "none")
        row.chosen = 1;
    else if (wanted.empty())
        row.implicit = true;
    else
        ++row.chosen;
    return row;
}

}  // namespace

std::vector<VersionRow> project_version_rows(const window::ProjectInfo& project, const window::RuntimeInfo& installed,
                                             window::UiLanguage language)
{
    std::vector<VersionRow> rows;
    const auto& wants = project.wants;
    rows.push_back(php_row(project, installed, language));
    const Kind database{"database", UiTextId::main_database, "mariadb", "mariadb-", "MariaDB "};
    rows.push_back(runtime_row(database, wants ? wants->database : project.database, true, installed, language));
    VersionRow web{"web",
                   std::string(window::ui_text(language, UiTextId::web_server)),
                   {{"nginx", "nginx"}, {"Apache", "apache"}},
                   0,
                   false};
    web.chosen = wants && wants->web == "apache" ? 1 : 0;
    rows.push_back(std::move(web));
    const Kind node{"node", UiTextId::node_js, "node", "", ""};
    const Kind python{"python", UiTextId::python, "python", "", ""};
    if (wants && !wants->node.empty())
        rows.push_back(runtime_row(node, wants->node, true, installed, language));
    if (wants && !wants->python.empty())
        rows.push_back(runtime_row(python, wants->python, true, installed, language));
    return rows;
}

std::size_t shown_choice(const VersionRow& row, const std::optional<std::optional<std::string>>& pending)
{
    if (!pending)
        return row.chosen;
    for (std::size_t at = 0; at < row.choices.size(); ++at) {
        if (row.choices[at].value == *pending)
            return at;
    }
    return row.chosen;
}

}  // namespace zephrakon::window

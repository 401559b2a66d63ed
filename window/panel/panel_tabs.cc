/*
 * Derives a project's tabs from the runtimes it has and those it wants, and makes the texts and
 * gaps that go with them. project_panel_tabs builds the list, tab_if_present falls back to the tab
 * that list starts with, and shown_panel_tabs puts back a current tab that has dropped out.
 * Nothing is stored, so the results must be asked for again when the project changes.
 */
#include "window/panel/panel_tabs.h"

#include <algorithm>

#include "window/projects/project_rules.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using window::UiTextId;

std::vector<PanelTab> project_panel_tabs(const window::ProjectInfo& project)
{
    const auto& wants = project.wants;
    bool php_off = wants && wants->php_off;
    bool wants_php = wants && !wants->php.empty();
    bool wants_other = wants && (!wants->node.empty() || !wants->python.empty());
    // A project that has and wants nothing still counts as PHP. Wanting Node.js alone removes the
    // tab, but a PHP version found or wanted brings it back, even for a static site.
    bool has_php = !project.php.empty() || wants_php || (!project.static_site && !wants_other);
    bool has_database = !project.database.empty() || (wants && !wants->database.empty());
    std::vector<PanelTab> tabs{PanelTab::general};
    if (!php_off && has_php)
        tabs.push_back(PanelTab::php);
    if (has_database)
        tabs.push_back(PanelTab::database);
    tabs.push_back(PanelTab::log);
    return tabs;
}

PanelTab tab_if_present(const std::vector<PanelTab>& tabs, PanelTab tab)
{
    return std::find(tabs.begin(), tabs.end(), tab) != tabs.end() ? tab : PanelTab::general;
}

std::vector<PanelTab> shown_panel_tabs(std::vector<PanelTab> tabs, PanelTab current)
{
    // {general, log} with database current becomes {general, database, log}. An empty list is
    // handled apart because it has no last entry to step back from.
    if (std::find(tabs.begin(), tabs.end(), current) == tabs.end())
        tabs.insert(tabs.empty() ? tabs.end() : tabs.end() - 1, current);
    return tabs;
}

std::int32_t fit_width(const std::vector<std::int32_t>& widths, std::int32_t total, std::int32_t upper,
                       std::int32_t lower)
{
    if (widths.empty())
        return upper;
    std::int64_t used = 0;
    for (auto width : widths)
        used += width;
    // Widths 50 and 70 in a total of 200 leave 80, and two titles have four sides, so the gap is
    // 20. Titles wider than the total give a negative gap, which is raised to `lower`.
    auto gap = (total - used) / (2 * static_cast<std::int64_t>(widths.size()));
    if (gap > upper)
        return upper;
    return static_cast<std::int32_t>(std::max<std::int64_t>(gap, lower));
}

UiTextId panel_tab_text(PanelTab tab)
{
    switch (tab) {
    case PanelTab::php:
        return UiTextId::main_php;
    case PanelTab::database:
        return UiTextId::main_database;
    case PanelTab::log:
        return UiTextId::log;
    default:
        return UiTextId::ports_general;
    }
}

std::string database_user_text(const window::ProjectInfo& project, std::uint64_t port, window::UiLanguage language)
{
    auto name = window::shown_database_name(project);
    auto host = port == 0 ? std::string("127.0.0.1") : "127.0.0.1:" + std::to_string(port);
    return window::ui_text_format(language, UiTextId::user, {host, name});
}

std::string phpmyadmin_busy_text(std::string_view series, std::string_view state, window::UiLanguage language)
{
    if (!series.empty() && state != "running")
        return window::ui_text_format(language, UiTextId::starting_mariadb, {std::string(series)});
    return std::string(window::ui_text(language, UiTextId::opening_phpmyadmin));
}

std::vector<std::string> phpmyadmin_button_texts(std::string_view series, window::UiLanguage language)
{
    // The empty state counts as not running, so a named series yields its starting text here.
    // Without a series the last entry repeats the second, which leaves the widest unchanged.
    return {std::string(window::ui_text(language, UiTextId::database_open_in_phpmyadmin)),
            std::string(window::ui_text(language, UiTextId::opening_phpmyadmin)),
            phpmyadmin_busy_text(series, "", language)};
}

}  // namespace zephrakon::window

/*
 * Describes the open project panel as elements of the window's accessibility tree, using the
 * rectangles of a finished layout and the state in PanelElementSource. panel_elements adds the
 * root pane, then add_frame adds the title, address, close button, tabs and an empty page pane.
 * The current tab's content goes under that page pane, mostly through Builder, which clips it to
 * the viewport. Ids are built from the project name and a part name, and targets carry a hit kind,
 * an index and the project name.
 */
#include "window/panel/panel_elements.h"

#include "core/encodings/text_direction.h"
#include "window/access/element_makers.h"
#include "window/access/element_texts.h"
#include "window/panel/panel_input.h"
#include "window/projects/project_rules.h"
#include "window/shell/dpi_scale.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using namespace window::access;
using window::UiTextId;

namespace {

// Adds the elements of one build under the page, clipped to what the viewport shows.
struct Builder {
    ElementTree& tree;
    const PanelElementSource& source;
    const std::string& name;
    // The tree index of the page pane, which add_frame must have filled in before content is
    // added. -1 is the parent that panel_elements passes for the root itself.
    std::int32_t page = -1;
    Rect visible;

    [[nodiscard]] std::string id(std::string_view part) const { return panel_part_id(name, part); }
    [[nodiscard]] std::string_view text(UiTextId text_id) const { return window::ui_text(source.language, text_id); }
    void clipped(UiElement element, const Rect& rect) const
    {
        place_clipped(element, rect, visible);
        tree.add(page, std::move(element));
    }
    void clipped_text(std::string_view part, std::string_view text, const Rect& rect) const
    {
        // An empty rectangle means the layout left the part out, and an empty text has nothing to
        // read, so callers can pass optional parts without checking them first.
        if (!rect.empty() && !text.empty())
            clipped(make_text_element(id(part), text), rect);
    }
    void target(UiElement element, const Rect& rect, std::int32_t kind, std::int32_t index = -1) const
    {
        // An enabled element becomes focusable here. A caller that has already set `focusable`
        // keeps it for a disabled element, so the keyboard can still reach it.
        element.focusable = element.focusable || element.enabled;
        element.target = {kind, index, name};
        clipped(std::move(element), rect);
    }
};

// Adds the parts around the page content, with the layout's rectangles as they are, since only
// what lies inside the viewport is clipped to it. The index of the page pane goes back through
// `page`.
void add_frame(ElementTree& tree, const PanelElementSource& source, std::int32_t root, std::int32_t& page)
{
    const auto& project = *source.project;
    const auto& layout = *source.layout;
    const auto& name = project.name;
    auto language = source.language;
    auto title = make_text_element(panel_part_id(name, "title"), name);
    title.rect = layout.title;
    tree.add(root, std::move(title));
    // Without a link rectangle the same line shows the project's folder path as plain text, with
    // no click target.
    if (!layout.link.empty()) {
        auto link = make_hyperlink_element(panel_part_id(name, "address"), project.address);
        link.rect = layout.link;
        link.target = {9, -1, name};
        tree.add(root, std::move(link));
    } else {
        auto path = make_text_element(panel_part_id(name, "path"), project.path);
        path.rect = layout.address_line;
        tree.add(root, std::move(path));
    }
    auto close =
        make_button_element(panel_part_id(name, "close"), window::ui_text(language, UiTextId::close_panel), true);
    close.focusable = true;
    close.accelerator = "Esc";
    close.rect = layout.close;
    close.target = {8, -1, name};
    tree.add(root, std::move(close));
    auto tabs = plain_element(panel_part_id(name, "tabs"), ElementRole::tab_list);
    tabs.name = window::ui_text(language, UiTextId::project_sections);
    tabs.rect = layout.tab_strip;
    tabs.selection_required = true;
    auto list = tree.add(root, std::move(tabs));
    auto count = static_cast<std::int32_t>(layout.tabs.size());
    for (std::int32_t at = 0; at < count; ++at) {
        auto tab = layout.tabs[static_cast<std::size_t>(at)].second;
        // The id uses the tab's enum value, so it stays the same if the tab's position changes,
        // while the target uses the position. The spoken position counts from 1: index 0 of four
        // tabs is 1 of 4.
        auto item =
            make_tab_item_element(panel_part_id(name, "tab/" + std::to_string(static_cast<int>(tab))),
                                  window::ui_text(language, panel_tab_text(tab)), tab == source.current, at + 1, count);
        item.accelerator = "Ctrl+Tab";
        item.rect = layout.tabs[static_cast<std::size_t>(at)].first;
        item.target = {10, at, name};
        tree.add(list, std::move(item));
    }
    auto pane = plain_element(panel_part_id(name, "page"), ElementRole::pane);
    pane.name = window::ui_text(language, panel_tab_text(source.current));
    pane.rect = layout.viewport;
    page = tree.add(root, std::move(pane));
}

void add_general(const Builder& b)
{
    const auto& layout = *b.source.layout;
    const auto& project = *b.source.project;
    for (std::size_t at = 0; at < layout.open_buttons.size(); ++at) {
        auto kind = layout.open_buttons[at].second;
        // The texts run parallel to the buttons. A button beyond the end of the list gets an empty
        // label instead of an out-of-range read.
        auto text = at < b.source.open_texts.size() ? b.source.open_texts[at] : std::string();
        bool enabled = open_enabled(kind, b.source.connected, b.source.folder_exists);
        auto button = make_button_element(b.id("button/" + std::to_string(static_cast<int>(kind))), text, enabled);
        // A disabled open button can't take the focus, unlike the keep-running switch and the
        // remove button below, which stay focusable while disabled.
        button.focusable = enabled;
        b.target(std::move(button), layout.open_buttons[at].first, 11, static_cast<std::int32_t>(at));
    }
    if (!layout.folder_path.empty()) {
        b.clipped_text("folder-label", b.text(UiTextId::ports_project_folder), layout.folder_heading);
        b.clipped_text("folder", project.path, layout.folder_path);
    }
    b.clipped_text("versions", b.text(UiTextId::main_versions), layout.versions_heading);
    const auto* rows = b.source.rows;
    // Cells and rows are matched by position and the shorter list sets the end: three cells with
    // two rows give two fields. A null `rows` gives none.
    for (std::size_t at = 0; rows != nullptr && at < layout.version_cells.size() && at < rows->size(); ++at) {
        const auto& row = (*rows)[at];
        std::vector<std::string> labels;
        for (const auto& choice : row.choices)
            labels.push_back(choice.label);
        // The choice on display can differ from the row's stored one, so it is preferred where the
        // source supplies it.
        auto shown = at < b.source.shown_choices.size() ? b.source.shown_choices[at] : row.chosen;
        auto field = make_choice_element(b.id("field/" + row.key), row.label, labels, shown);
        field.enabled = b.source.connected;
        field.target = {12, static_cast<std::int32_t>(at), b.name};
        // This goes through clipped() and not target(), so `focusable` stays as
        // make_choice_element set it.
        b.clipped(std::move(field), layout.version_cells[at].second);
    }
    b.clipped_text("php-note", b.source.php_off_note, layout.php_note);
    b.clipped_text("saved-in", window::ui_text_format(b.source.language, UiTextId::main_saved, {"zephrakon.json"}),
                   layout.saved_in);
    if (!layout.keep_switch.empty()) {
        auto keep = make_switch_element(b.id("keep"), b.text(UiTextId::main_keep_running), b.source.keep_running,
                                        b.source.connected && !b.source.busy, b.source.language);
        // Invisible direction controls only serve drawn text, so they are removed from what a
        // screen reader gets.
        keep.help = core::strip_bidi_controls(
            keep_running_text(b.source.keep_running, b.source.idle_minutes, b.source.language));
        keep.focusable = true;
        b.target(std::move(keep), layout.keep_switch, 15);
    }
    if (!layout.remove_button.empty()) {
        // The label changes while the removal runs but the id doesn't, so it remains the same
        // element to a screen reader.
        auto text = b.text(b.source.removing ? UiTextId::project_removing : UiTextId::project_remove_from_zephrakon);
        auto remove = make_button_element(b.id("remove"), text, b.source.connected && !b.source.removing);
        remove.focusable = true;
        b.target(std::move(remove), layout.remove_button, 16);
    }
}

void add_database(const Builder& b)
{
    const auto& layout = *b.source.layout;
    const auto& project = *b.source.project;
    auto language = b.source.language;
    // The database card and the phpMyAdmin button are laid out independently, so either can be
    // present without the other.
    if (!layout.database_card.empty()) {
        auto database = window::shown_database_name(project);
        b.clipped_text("db-title", window::ui_text_format(language, UiTextId::main_database_name, {database}),
                       layout.database_title);
        b.clipped_text("db-detail", database_user_text(project, b.source.database_port, language),
                       layout.database_user);
        auto copy = make_button_element(b.id("copy-env"), b.text(UiTextId::copy_env_lines), b.source.connected);
        copy.focusable = true;
        b.target(std::move(copy), layout.copy_button, 13);
    }
    if (!layout.phpmyadmin_button.empty()) {
        auto label = b.source.phpmyadmin_opening ? b.source.phpmyadmin_busy
                                                 : std::string(b.text(UiTextId::database_open_in_phpmyadmin));
        // The button needs phpMyAdmin installed, a connection and no opening already under way. It
        // stays focusable throughout, so the focus can rest on it while the busy label shows.
        bool enabled = b.source.phpmyadmin_installed && !b.source.phpmyadmin_opening && b.source.connected;
        auto button = make_button_element(b.id("phpmyadmin"), label, enabled);
        button.focusable = true;
        b.target(std::move(button), layout.phpmyadmin_button, 14);
        b.clipped_text("pma-hint", b.text(UiTextId::download_phpmyadmin_settings_runtimes), layout.phpmyadmin_note);
    }
}

void add_log(const Builder& b)
{
    const auto& box = b.source.layout->log_box;
    auto s = [&](std::int32_t length) { return scale_length(length, b.source.dpi); };
    // A box no taller than one log line gets neither a group nor lines.
    if (box.height() <= s(17))
        return;
    auto group = plain_element(b.id("log"), ElementRole::group);
    group.name = b.text(UiTextId::log);
    place_clipped(group, box, b.visible);
    auto log_group = b.tree.add(b.page, std::move(group));
    Rect inner{box.left + s(10), box.top + s(8), box.right - s(10), box.bottom - s(8)};
    const auto* log = b.source.log;
    // The log at hand may belong to another project or not have arrived yet. Its entries are then
    // ignored, and request_log_lines is told that nothing is loaded.
    bool loaded = log != nullptr && log->project == b.name && log->loaded;
    // This is the number of whole lines that fit, and at least one. With unscaled lengths, a box
    // 101 high has 85 inside its padding, which gives 5 lines; a box 18 high has 2, which would
    // give 0 and is raised to 1.
    auto count = static_cast<std::size_t>(std::max(1, inner.height() / s(17)));
    std::span<const window::LogEntry> entries;
    if (loaded)
        entries = log->entries;
    auto lines = request_log_lines(entries, count, loaded, b.source.language);
    std::map<std::string, int> seen;
    auto y = inner.top;
    for (const auto& line : lines) {
        // Equal lines need distinct ids, so each gets a running number: the first ends in "#0" and
        // the next identical one in "#1". Because the id comes from the text, a line that occurs
        // once keeps its id when it moves up or down.
        auto element = make_text_element(b.id("log/" + line + "#" + std::to_string(seen[line]++)), line);
        Rect rect{inner.left, y, inner.right, y + s(17)};
        // The rectangle is cut to the viewport: a line from 290 to 307 over a viewport ending at
        // 300 is reported as 290 to 300. A line wholly outside stays in the tree with an empty
        // rectangle.
        Rect meet{std::max(rect.left, b.visible.left), std::max(rect.top, b.visible.top),
                  std::min(rect.right, b.visible.right), std::min(rect.bottom, b.visible.bottom)};
        element.rect = meet.empty() ? Rect{} : meet;
        b.tree.add(log_group, std::move(element));
        y += s(17);
    }
}

}  // namespace

UiElement plain_element(std::string id, ElementRole role)
{
    UiElement element;
    element.id = std::move(id);
    element.role = role;
    return element;
}

// For the project "shop", the part "close" becomes "panel/shop/close". With the name inside, parts
// of different projects' panels don't share ids.
std::string panel_part_id(const std::string& name, std::string_view part)
{
    return "panel/" + name + "/" + std::string(part);
}

void panel_elements(ElementTree& tree, const PanelElementSource& source)
{
    // A layout made for another project would pair this project's texts with the wrong rectangles,
    // so nothing is added until the names agree. The same goes for an empty panel rectangle.
    if (source.project == nullptr || source.layout == nullptr || source.layout->name != source.project->name ||
        source.layout->panel.empty())
        return;
    const auto& name = source.project->name;
    auto root = plain_element("panel/" + name, ElementRole::pane);
    // Only the spoken name is stripped. The id and the targets keep the project's name unchanged,
    // so they still match it exactly.
    root.name = core::strip_bidi_controls(name);
    root.rect = source.layout->panel;
    auto root_index = tree.add(-1, std::move(root));
    std::int32_t page = -1;
    add_frame(tree, source, root_index, page);
    // The builder copies the value of `page`, so it must be made after add_frame has set it.
    Builder builder{tree, source, name, page, source.layout->viewport};
    switch (source.current) {
    case PanelTab::php:
        php_elements(tree, page, source.layout->viewport, source);
        break;
    case PanelTab::database:
        add_database(builder);
        break;
    case PanelTab::log:
        add_log(builder);
        break;
    default:
        add_general(builder);
        break;
    }
}

}  // namespace zephrakon::window

/*
 * Describes the project list as a tree of elements: the list, an item for each row whose project
 * is known, and the row's controls as children of that item. The rows come from the layout and the
 * details from the project snapshot, and the two are matched by name. Parents are added before
 * their children, because a child needs the index that adding its parent returned. Without rows, a
 * text takes their place once the project list is in.
 */
#include "window/main/list_elements.h"

#include <array>

#include "core/encodings/text_direction.h"
#include "window/access/element_makers.h"
#include "window/access/project_row_elements.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {
namespace {

namespace access = window::access;
using window::UiTextId;

// Returns a pointer into the caller's vector, valid only while that stays unchanged, or null when
// no project has the name.
const window::ProjectInfo* find_project(const std::vector<window::ProjectInfo>& projects, const std::string& name)
{
    for (const auto& project : projects) {
        if (project.name == name)
            return &project;
    }
    return nullptr;
}

access::RowState row_state(const ListElementInputs& in, const RowLayout& row, const window::ProjectInfo& project,
                           std::size_t index)
{
    access::RowState state;
    state.on = in.marks->shown_on_state(project);
    // With nothing selected, the row whose menu was opened counts as selected instead. Once there
    // is a selection, context_row is ignored.
    state.selected = in.selected.empty() ? project.name == in.context_row : project.name == in.selected;
    state.enabled = in.connected && in.busy.count(project.name) == 0;
    // The cast goes by number, so the layout's badge kinds and RowNoteKind must keep the same
    // values in step.
    state.note_kind = static_cast<access::RowNoteKind>(row.badge_kind);
    state.note_text = row.badge_text;
    // Positions count from 1: the first of five rows is 1 of 5. Both numbers go by the laid-out
    // rows, not by all projects, so a search shrinks them.
    state.position = static_cast<std::int32_t>(index) + 1;
    state.count = static_cast<std::int32_t>(in.rows->size());
    return state;
}

void add_row(access::ElementTree& tree, std::int32_t list, const ListElementInputs& in, const RowLayout& row,
             const window::ProjectInfo& project, std::size_t index)
{
    const access::RowState state = row_state(in, row, project, index);
    const auto r = static_cast<std::int32_t>(index);
    access::UiElement item = access::row_element(project, state, in.language);
    access::place_clipped(item, row.row, in.view);
    // The target's first number differs between the row and each of its controls, while the row
    // index and project name are the same for all of them. It has to be set before the item is
    // moved into the tree.
    item.target = {1, r, project.name};
    const std::int32_t parent = tree.add(list, std::move(item));

    access::UiElement toggle = access::make_switch_element(access::row_part_id(project, "switch"), project.name,
                                                           state.on, state.enabled, in.language);
    toggle.accelerator = "Space";
    access::place_clipped(toggle, row.switch_rect, in.view);
    toggle.target = {2, r, project.name};
    tree.add(parent, std::move(toggle));
    // The layout leaves this rectangle empty for a row that shows no address, and no link is added
    // then.
    if (!row.address.empty()) {
        access::UiElement link =
            access::make_hyperlink_element(access::row_part_id(project, "address"), project.address);
        access::place_clipped(link, row.address, in.view);
        link.target = {3, r, project.name};
        tree.add(parent, std::move(link));
    }
    // The badge is a button only when it offers a download; its text then names the button and its
    // rectangle places it. Other kinds of note reach the tree through the row's state alone.
    if (state.note_kind == access::RowNoteKind::download) {
        access::UiElement download =
            access::make_button_element(access::row_part_id(project, "download"), state.note_text, state.enabled);
        access::place_clipped(download, row.badge, in.view);
        download.target = {7, r, project.name};
        tree.add(parent, std::move(download));
    }
}

// "No projects yet. Click + New project to add a folder." or "No project matches “...”".
std::string empty_list_text(const ListElementInputs& in)
{
    if (in.projects->empty()) {
        const std::array<std::string_view, 1> argument{window::ui_text(in.language, UiTextId::main_new_project)};
        return window::fill_template(window::ui_text(in.language, UiTextId::no_projects_yet_click_add),
                                     window::ArgumentMarks::none, argument);
    }
    // The typed text may run the other way than the sentence around it, so it is isolated to keep
    // the two from mixing. It needs a variable of its own because the array below holds only a
    // view of it.
    const std::string search = core::isolate_direction(in.search_text);
    const std::array<std::string_view, 1> argument{search};
    return window::fill_template(window::ui_text(in.language, UiTextId::no_project_matches),
                                 window::ArgumentMarks::none, argument);
}

}  // namespace

void list_elements(access::ElementTree& tree, const ListElementInputs& in)
{
    access::UiElement list;
    list.id = "list";
    list.role = access::ElementRole::list;
    list.name = window::ui_text(in.language, UiTextId::main_projects);
    list.rect = in.view;
    const std::int32_t index = tree.add(-1, std::move(list));
    for (std::size_t r = 0; r < in.rows->size(); ++r) {
        const RowLayout& row = (*in.rows)[r];
        // A row whose project has left the snapshot is skipped but keeps its number: with the
        // second of three missing, the others are still 1 of 3 and 3 of 3.
        if (const window::ProjectInfo* project = find_project(*in.projects, row.name))
            add_row(tree, index, in, row, *project, r);
    }
    // Until the project list has arrived, no rows doesn't mean no projects, so the text waits for
    // it.
    if (in.rows->empty() && in.service_ready) {
        access::UiElement empty = access::make_text_element("list/empty", empty_list_text(in));
        empty.rect = in.view;
        tree.add(index, std::move(empty));
    }
}

}  // namespace zephrakon::window

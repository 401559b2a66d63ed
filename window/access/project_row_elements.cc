/*
 * Turns a project and the state of its row into a list item, with the id built from the project's
 * name and the spoken name joined by join_texts.
 */
#include "window/access/project_row_elements.h"

#include <vector>

#include "core/encodings/text_direction.h"
#include "window/access/element_texts.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window::access {

std::string row_element_id(const ProjectInfo& project)
{
    return "row/" + project.name;
}

std::string row_part_id(const ProjectInfo& project, std::string_view part)
{
    std::string id = row_element_id(project);
    id += '/';
    id += part;
    return id;
}

bool state_word_redundant(RowNoteKind kind, std::string_view note_text, bool on, UiLanguage language)
{
    // Download and message notes are kept even when their text equals the switch word.
    if (kind != RowNoteKind::state)
        return false;
    return note_text == ui_text(language, on ? UiTextId::main_on : UiTextId::main_off);
}

std::string row_name_text(const ProjectInfo& project, const RowState& state, UiLanguage language)
{
    std::vector<std::string> parts{
        project.name, std::string(ui_text(language, state.on ? UiTextId::element_on : UiTextId::element_off))};
    if (!state_word_redundant(state.note_kind, state.note_text, state.on, language))
        parts.push_back(state.note_text);
    parts.insert(parts.end(), project.chips.begin(), project.chips.end());
    // With neither address nor detail this adds an empty text, which join_texts drops.
    parts.push_back(project.address.empty() ? project.detail : project.address);
    return join_texts(language, parts);
}

UiElement row_element(const ProjectInfo& project, const RowState& state, UiLanguage language)
{
    UiElement element;
    element.id = row_element_id(project);
    element.role = ElementRole::list_item;
    element.name = row_name_text(project, state, language);
    // The detail is the help only when the address has taken its place in the name, so it isn't
    // given twice.
    if (!project.address.empty() && !project.detail.empty())
        element.help = core::strip_bidi_controls(project.detail);
    element.focusable = true;
    element.invokable = true;
    // Set even when false: a present value is what offers selection.
    element.selected = state.selected;
    element.position_in_set = state.position;
    element.size_of_set = state.count;
    return element;
}

}  // namespace zephrakon::window::access

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "window/access/ui_element.h"
#include "window/projects/project_info.h"
#include "window/shell/ui_language.h"

// The list item of one project row: its id, its name read as one sentence and its flags. The
// ids are those the main window gives the row's hit targets. No state; UI thread by use.
namespace zephrakon::window::access {

// What the row shows in its state place. The numbers are fixed.
enum class RowNoteKind : std::uint8_t {
    state = 0,     // a plain state text ("On", "Sleeping")
    download = 1,  // a missing-runtime note with its download button
    message = 2,   // a message or an install's progress
};

struct RowState {
    bool on = false;        // the switch as the row shows it (a queued change wins)
    bool selected = false;  // the selected project's row, or with none selected the context menu's
    bool enabled = false;   // connected, and no rename, removal or backup of the project under way
    RowNoteKind note_kind = RowNoteKind::state;
    std::string note_text;      // what the state place shows
    std::int32_t position = 0;  // 1-based among the laid-out rows
    std::int32_t count = 0;     // the laid-out rows
};

// "row/" and the project name, unescaped.
[[nodiscard]] std::string row_element_id(const ProjectInfo& project);

// "row/<name>/" and the part: "switch", "address", "download".
[[nodiscard]] std::string row_part_id(const ProjectInfo& project, std::string_view part);

// A plain state text that only repeats the switch ("On" when on, "Off" when off).
[[nodiscard]] bool state_word_redundant(RowNoteKind kind, std::string_view note_text, bool on, UiLanguage language);

// The name, "on" or "off", the note unless it only repeats the switch, the tags, and the address
// (else the second line), joined.
[[nodiscard]] std::string row_name_text(const ProjectInfo& project, const RowState& state, UiLanguage language);

// The focusable, invokable, selectable list item; with an address, the second line becomes its
// help text (without one it ends the name). The caller places and adds it.
[[nodiscard]] UiElement row_element(const ProjectInfo& project, const RowState& state, UiLanguage language);

}  // namespace zephrakon::window::access

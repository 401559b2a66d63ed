#pragma once

#include <set>
#include <string>
#include <vector>

#include "window/access/element_tree.h"
#include "window/main/list_state.h"
#include "window/main/main_layout.h"
#include "window/shell/ui_language.h"

// The project list column as elements of the main window's tree: the list, one item per laid-out
// row with its switch, address and download button, or the text shown in place of rows. UI thread.
namespace zephrakon::window {

// What the list shows, read from the main window; nothing here is changed.
struct ListElementInputs {
    Rect view;                                                   // the visible list area
    const std::vector<RowLayout>* rows = nullptr;                // laid out, in display order
    const std::vector<window::ProjectInfo>* projects = nullptr;  // the snapshot's
    const ListMarks* marks = nullptr;                            // switch values not yet confirmed
    std::string search_text;
    window::UiLanguage language = window::UiLanguage::english;
    bool connected = false;      // the connection state is exactly "connected"
    bool service_ready = false;  // the project list is in
    std::string selected;        // the selected project; empty for none
    std::string context_row;     // the row whose menu opened while none was selected
    std::set<std::string> busy;  // projects with a rename, removal or backup under way
};

// Appends the list's elements to the tree, the list at the top level.
void list_elements(window::access::ElementTree& tree, const ListElementInputs& inputs);

}  // namespace zephrakon::window

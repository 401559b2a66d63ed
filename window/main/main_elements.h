#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "window/access/element_tree.h"
#include "window/firstrun/first_run_elements.h"
#include "window/main/list_elements.h"
#include "window/main/list_state.h"
#include "window/main/main_hit_test.h"
#include "window/main/main_layout.h"
#include "window/shell/toast.h"
#include "window/worker/snapshot.h"

// The main window's element tree as far as the window shows parts today: the top bar, the project
// list, the status strip (banner or footer) and the toast; and the element ids of its hit
// targets, so that focus, hit tests and queued actions meet the same element. UI thread.
namespace zephrakon::window {

// The toast's button kinds, beyond the hit targets' own.
inline constexpr std::int32_t ToastCloseKind = 1000;
inline constexpr std::int32_t ToastActionKind = 1001;

struct MainElementInputs {
    MainMetrics metrics;
    const window::Snapshot* snapshot = nullptr;
    Banner banner;
    ListElementInputs list;
    bool wizard_busy = false;     // a new project is being made: "New project" waits
    std::string notice_text;      // the toast's text; empty: no toast
    bool notice_error = false;    // the notice is an error
    std::string notice_action;    // the toast's action text; empty for none
    ToastLayout toast;            // where the toast lies in client pixels
    bool window_focused = false;  // the window holds the keyboard focus
    int focused_row = -1;         // the list's focused row, -1 for none
    // The part of the window that has the keyboard in place of a row (a top bar button, the
    // update bar, the panel, the Shared sites card); kind nothing for none.
    HitTarget focused_part;
    // Adds the pages beside the list (the project panel) after the list's elements; none: nothing.
    std::function<void(window::access::ElementTree&)> pages;
    // While the first-run page is open it alone is described; the update bar while it shows.
    const window::FirstRunElementInputs* first_run = nullptr;
    const window::UpdateBar* update_bar = nullptr;
};

// "row/<name>", "row/<name>/switch", "row/<name>/address", "row/<name>/download", "top/new",
// "top/settings", "status"; empty for nothing.
[[nodiscard]] std::string element_id_of(const HitTarget& target);

// The element with the keyboard focus while the window has it: the element of the focused part
// in the tree, else the focused row; empty otherwise.
[[nodiscard]] std::string focused_element_id(const MainElementInputs& inputs, const window::access::ElementTree& tree);

// The toast's group "toast" with its text, close button and action button at the top level,
// placed as the inputs' toast lies; nothing without a notice text or a place. Only the notice,
// the toast and the language are read.
void add_toast_elements(window::access::ElementTree& tree, const MainElementInputs& inputs);

// The tree, linked, with its focused id.
[[nodiscard]] window::access::ElementTree main_element_tree(const MainElementInputs& inputs);

}  // namespace zephrakon::window

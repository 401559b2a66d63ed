#pragma once

#include <initializer_list>

#include "window/settings/settings_host.h"
#include "window/shell/edit_box.h"

// The server pages' edit lines and the window's keyboard focus. UI thread.
namespace zephrakon::window {

// Before a page destroys its lines: when one of them has the keyboard focus, the window takes it
// back, so the keys still reach the window (and its focus ring) once the line is gone.
void take_focus_from_lines(SettingsHost& host, std::initializer_list<const EditBox*> lines);

// Hands a key that a line doesn't use (Tab, Ctrl+Tab, Escape) to the window: the window takes the
// focus and gets the key as its own, after the line's key handler has returned.
void pass_key_to_window(SettingsHost& host, std::uint64_t key);

}  // namespace zephrakon::window

#pragma once

#include <functional>
#include <string>

#include "platform/ui/image_surface.h"
#include "window/main/list_keys.h"
#include "window/main/main_hit_test.h"
#include "window/worker/snapshot.h"

namespace zephrakon::window {

// The main window painted from a fixture snapshot (light, dark and Arabic), each passed to `save`
// with its file name, and its element tree as text (what a screen reader is given) to `save_tree`
// with the same name.
void main_window_shots(const std::function<void(const platform::ImageSurface&, const std::string&)>& save,
                       const std::function<void(const std::string&, const std::string&)>& save_tree);

// The fixture: projects in every state the list shows.
[[nodiscard]] window::Snapshot fixture_snapshot(window::UiLanguage language);

// The main window's top bar, list and status strip, and its element tree as text; the list ends
// before a panel at `panel_left` (0: none). `focus` rings a row only while the list has the
// keyboard: a picture with the keyboard elsewhere passes none.
std::string paint_main(platform::ImageSurface& picture, const window::Snapshot& snapshot, bool dark,
                       window::UiLanguage language, const HitTarget& hover, std::int32_t panel_left,
                       const ListFocus& focus);

// The project panel on each tab, its PHP tab with changes, and the project menus, over the main
// window, and beside each light picture of the panel its element tree as text.
void panel_shots(const std::function<void(const platform::ImageSurface&, const std::string&)>& save_picture,
                 const std::function<void(const std::string&, const std::string&)>& save_tree);

}  // namespace zephrakon::window

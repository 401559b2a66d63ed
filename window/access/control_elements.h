#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "window/access/ui_element.h"
#include "window/shell/ui_language.h"

// The makers of the settings window's controls and of its section list: check boxes, choice
// boxes, links, progress bars, radio buttons and the section tabs. Names and values are stored
// without direction controls. No state; UI thread by use.
namespace zephrakon::window::access {

// A check box: toggleable as told, focusable.
[[nodiscard]] UiElement make_toggle_element(std::string id, std::string_view name, bool toggled, bool enabled);
// A combo box showing `value`: focusable and expandable.
[[nodiscard]] UiElement make_combo_element(std::string id, std::string_view name, std::string_view value, bool enabled);
// A runtime's version choice box, named by the runtime and the word for its version as one name
// ("PHP, Version"), its value the version it shows.
[[nodiscard]] UiElement make_version_combo_element(std::string id, std::string_view runtime,
                                                   std::string_view version_word, std::string_view value, bool enabled,
                                                   UiLanguage language);
// A hyperlink that may be greyed: invokable and focusable.
[[nodiscard]] UiElement make_link_element_enabled(std::string id, std::string_view name, bool enabled);
// A progress bar at `fraction`, held to 0..1.
[[nodiscard]] UiElement make_progress_element(std::string id, std::string_view name, double fraction);
// A radio button, selected as told, focusable.
[[nodiscard]] UiElement make_radio_element(std::string id, std::string_view name, bool selected, bool enabled);
// The section tab "nav/<page>" at place page + 1 of `set_size`, reached with Ctrl+Tab.
[[nodiscard]] UiElement make_nav_element(std::int32_t page, std::string_view name, bool selected,
                                         std::int32_t set_size);
// The section list "nav", named "Sections"; one of its tabs is always selected.
[[nodiscard]] UiElement make_nav_group_element(UiLanguage language);

}  // namespace zephrakon::window::access

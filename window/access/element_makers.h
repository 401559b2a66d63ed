#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "window/access/ui_element.h"
#include "window/projects/log_entry.h"
#include "window/shell/ui_language.h"

// The makers every tree builder makes its elements with, so that a button, a switch or a tab
// carries the same flags wherever it is shown, and the element groups and texts that several
// builders share. Each returns a new element that the caller places (rectangle, target, focus)
// and adds; names and values are stored without direction controls. No state; UI thread by use.
namespace zephrakon::window::access {

[[nodiscard]] UiElement make_text_element(std::string id, std::string_view name);
// Invokable; enabled as told.
[[nodiscard]] UiElement make_button_element(std::string id, std::string_view name, bool enabled);
// Toggleable (also when off), with the localized type text "toggle switch".
[[nodiscard]] UiElement make_switch_element(std::string id, std::string_view name, bool on, bool enabled,
                                            UiLanguage language);
// Invokable.
[[nodiscard]] UiElement make_hyperlink_element(std::string id, std::string_view name);
// Selectable as told, focusable, with its place among the tabs.
[[nodiscard]] UiElement make_tab_item_element(std::string id, std::string_view name, bool selected,
                                              std::int32_t position, std::int32_t set_size);
// A combo box named by its label whose value is the chosen text (empty for an index past the
// choices); focusable and expandable.
[[nodiscard]] UiElement make_choice_element(std::string id, std::string_view label,
                                            std::span<const std::string> choices, std::size_t choice);
// An edit line that holds a secret: named by its label and masked, so its text never reaches a
// client. Focusable.
[[nodiscard]] UiElement make_masked_edit_element(std::string id, std::string_view label);

// The element gets the part of `rect` inside `visible` and stays onscreen when that part has an
// area; otherwise it keeps the whole `rect` and is offscreen.
void place_clipped(UiElement& element, const window::Rect& rect, const window::Rect& visible);

// The status strip's element "status" named with the banner's text: a button when it can be
// clicked, else a text.
[[nodiscard]] UiElement status_elements(std::string_view status_text, bool clickable);

// The text element "footer": the running and sleeping counts, the web server line and the
// service's memory, joined; empty texts are left out.
[[nodiscard]] UiElement footer_elements(std::span<const std::string> status_texts, UiLanguage language);

// The toast's group "toast", its text "toast/text", its close button "toast/close" and, for a
// non-empty action text, its action button "toast/action" (else a default element with no id
// and no name, which callers leave out).
[[nodiscard]] std::array<UiElement, 4> toast_elements(std::string_view toast_text, UiLanguage language,
                                                      std::string_view action_text);

// "On: never sleeps", or "Off: sleeps after {0} minutes without requests" with the idle minutes
// (10 when they are 0).
[[nodiscard]] std::string keep_running_text(bool on, std::int32_t idle_minutes, UiLanguage language);

// The last `count` entries as log lines in their stored order; with none, "No requests yet" once
// the log is loaded, else nothing.
[[nodiscard]] std::vector<std::string> request_log_lines(std::span<const LogEntry> entries, std::size_t count,
                                                         bool loaded, UiLanguage language);

}  // namespace zephrakon::window::access

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "window/access/ui_element.h"
#include "window/settings/settings_host.h"
#include "window/settings/settings_page.h"
#include "window/shell/canvas.h"
#include "window/shell/rect.h"
#include "window/shell/ui_text_id.h"

// The head of a server page: its title, the description under it and, at the end of the row,
// the version box with its label, the text wrapped to the room the box leaves. UI thread.
namespace zephrakon::window {

struct PageHead {
    window::Rect title;
    window::Rect description;
    window::Rect version_label;  // empty without a version box
    window::Rect version;
    // Below the head and the gap under it.
    std::int32_t bottom = 0;
};

// Lays the head out at the area's top. The version box is as wide as the widest of `choices`
// with 34 units over the text, at least `least` units; there is none without choices.
[[nodiscard]] PageHead layout_page_head(SettingsHost& host, const PageArea& area, std::string_view description,
                                        UiTextId version_label, const std::vector<std::string>& choices,
                                        std::int32_t least);

// The version box's element for the tree, read with the label beside it: the box's name already
// says "Version", so the label is no element of its own. A box without a value keeps its own
// rectangle (it would take the label as its value).
[[nodiscard]] access::UiElement head_version_element(access::UiElement box, const PageHead& head);

// The version box's shapes: the field (in the changed colours while `edited`), its chevron and,
// with the focus on `item`, the ring. Nothing without a version box.
void paint_version_box(window::Canvas& canvas, SettingsHost& host, const PageHead& head, const SettingsItem& item,
                       bool edited = false);
// The version box's texts: `label` before it and `shown` in it, the room for the chevron left.
void paint_version_texts(window::Canvas& canvas, SettingsHost& host, const PageHead& head, UiTextId label,
                         std::string_view shown, bool left_to_right);

}  // namespace zephrakon::window

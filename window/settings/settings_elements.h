#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "window/access/element_tree.h"
#include "window/access/ui_element.h"
#include "window/settings/runtimes_model.h"
#include "window/shell/rect.h"
#include "window/shell/ui_language.h"

// The settings page's part of the element tree: the cards and items the page collected, with the
// texts it painted merged in, in reading order; and the names and scroll figures the window's
// elements are given. Pure; UI thread by use.
namespace zephrakon::window {

// A painted text of the page; `font_class` 0 for the page title, 1 for a card title, 2 otherwise;
// `id` the fixed element id its painter gave it (empty for nearly all).
struct PageText {
    window::Rect rect;
    std::string text;
    int font_class = 2;
    std::string id;
};

// One collected element, its rectangle unclipped: a card or group that holds others (`container`)
// and/or an interactive item that takes the texts drawn on it (`item`).
struct PageElement {
    PageElement(access::UiElement made, bool holds = false, bool takes_texts = false, std::string drawn_caption = {})
        : element(std::move(made))
        , container(holds)
        , item(takes_texts)
        , caption(std::move(drawn_caption))
    {
    }
    access::UiElement element;
    bool container = false;
    bool item = false;
    std::string caption;  // drawn on the item, and said by its name already: not taken in
};

// Element id to the element's whole rectangle, for scrolling an element into view.
using ElementRects = std::map<std::string, window::Rect, std::less<>>;

// Adds the page's elements under `parent`: each text goes into the smallest item holding its
// centre (its name, else its help; a combo box's value) or becomes a text element "<prefix>text/
// <first 60 bytes>#<n>" (or "<prefix><its id>"); each element goes under the smallest larger
// container holding its centre; cards are named by their first heading; equal names take their
// card's name as help; what lies outside `visible` is offscreen. Children come in reading order.
// `elements` is consumed; `rects` gets every added element's whole rectangle.
void settings_element_tree(access::ElementTree& tree, std::int32_t parent, std::string_view prefix,
                           std::vector<PageElement>& elements, const std::vector<PageText>& texts,
                           const window::Rect& visible, UiLanguage language, ElementRects& rects);

// "Reset <name>", the name of a setting's reset link.
[[nodiscard]] std::string reset_text(std::string_view name, UiLanguage language);
// "PHP 8.3.12": the label and the row's version when that starts with a digit, else the version.
[[nodiscard]] std::string label_with_value(std::string_view label, const RuntimeRow& row);
// A runtime row's one name: the version, installed or not, "Always used" or "Default", the state.
[[nodiscard]] std::string runtime_row_text(std::string_view label, const RuntimeRow& row, std::string_view state_text,
                                           UiLanguage language);

// The scroll position in percent of the most it can scroll; -1 when nothing scrolls.
[[nodiscard]] double scroll_percent(std::int32_t position, std::int32_t content_height, std::int32_t view_height);
// The visible share of the content in percent; 100 when all of it shows.
[[nodiscard]] double view_size_percent(std::int32_t content_height, std::int32_t view_height);

}  // namespace zephrakon::window

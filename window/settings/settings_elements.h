#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "window/access/element_tree.h"
#include "window/access/ui_element.h"
#include "window/shell/canvas.h"
#include "window/shell/rect.h"
#include "window/shell/ui_language.h"

// The settings page's part of the element tree: the cards and items the page collected, with the
// texts it painted merged in. Pure; UI thread by use.
namespace zephrakon::window {

// A painted text of the page; `font_class` 0 for the page title, 1 for a card title, 2 otherwise.
struct PageText {
    window::Rect rect;
    std::string text;
    int font_class = 2;
};

// One collected element: a card (a container named by the heading inside it) or an item.
struct PageElement {
    access::UiElement element;
    bool container = false;
};

// Adds the elements under `parent` of the tree: each under the smallest container whose
// rectangle holds its centre; each text into the smallest element that holds its centre, naming
// a nameless item or container (a container by its first heading), else as a text element
// "page/text/<first 60 bytes>#<n>" there, a heading of level 1 or 2 for font classes 0 and 1.
void merge_page_elements(access::ElementTree& tree, std::int32_t parent, std::vector<PageElement> elements,
                         const std::vector<PageText>& texts);

}  // namespace zephrakon::window

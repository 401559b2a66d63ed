#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "window/access/element_makers.h"
#include "window/settings/settings_elements.h"
#include "window/settings/settings_page.h"
#include "window/shell/canvas.h"

// A settings page's element tree as the window makes it, from its items and the texts it paints,
// under a page element of that name; the page is `width` wide and shown from 0 to `height`.
namespace zephrakon::test {

inline window::access::ElementTree page_tree(window::SettingsPage& page, const std::string& name, std::int32_t width,
                                             std::int32_t height)
{
    std::vector<window::TextRun> runs;
    window::Canvas recorder(runs, width, false);
    recorder.end();
    page.paint_texts(recorder);
    std::vector<window::PageText> texts;
    for (auto& run : runs)
        texts.push_back({run.rect, std::move(run.text), 2, std::move(run.id)});
    auto elements = page.tree_elements();
    window::access::ElementTree tree;
    window::ElementRects rects;
    auto root = tree.add(-1, window::access::make_text_element("page", name));
    settings_element_tree(tree, root, "page/", elements, texts, {0, 0, width, height}, window::UiLanguage::english,
                          rects);
    tree.link_children();
    return tree;
}

}  // namespace zephrakon::test

#pragma once

#include <cstdint>
#include <vector>

#include "window/panel/panel_layout.h"
#include "window/panel/php_tab_layout.h"

// What lies under a point of the project panel, the order the keyboard walks its elements in,
// each element's rectangle for scrolling it into view, and which open buttons can be used. From
// the layouts alone.
namespace zephrakon::window {

// The numbers continue the main window's own hit kinds.
enum class PanelHitKind : std::uint8_t {
    nothing = 0,
    close = 8,
    link = 9,
    tab = 10,
    open = 11,
    version = 12,
    copy_env = 13,
    phpmyadmin = 14,
    keep_running = 15,
    remove = 16,
    php_settings = 17,
    php_change = 18,
    php_line = 19,
    php_reset = 20,
    php_discard = 21,
    php_save = 22,
};

struct PanelHit {
    PanelHitKind kind = PanelHitKind::nothing;
    int index = -1;
    friend bool operator==(const PanelHit&, const PanelHit&) = default;
};

// `php` is the PHP tab's layout while that tab is current and open, else none.
[[nodiscard]] PanelHit panel_hit_test(const PanelLayout& layout, const PhpTabLayout* php, PanelTab current,
                                      std::int32_t x, std::int32_t y);

// The current tab, the PHP tab's elements, the open buttons (the browser's only while
// connected), the version cells, the shown database and General buttons, and the close button
// last. Empty without a layout.
[[nodiscard]] std::vector<PanelHit> panel_focus_order(const PanelLayout& layout, const PhpTabLayout* php,
                                                      PanelTab current, bool connected);

// The rectangle that scrolling into view shows; empty for elements that never scroll.
[[nodiscard]] Rect panel_element_rect(const PanelLayout& layout, const PhpTabLayout* php, const PanelHit& hit);

// The scroll that shows `element` inside `viewport` with 8 to spare (a tall one from its top).
[[nodiscard]] std::int32_t scroll_into_view(const Rect& element, const Rect& viewport, std::int32_t scroll,
                                            std::int32_t dpi);

// Whether an open button does anything: the browser only while connected; the folder, the
// terminal, the editor and the Studio only while the project's folder is there.
[[nodiscard]] bool open_enabled(OpenKind kind, bool connected, bool folder_exists);

}  // namespace zephrakon::window

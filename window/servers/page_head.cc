// A server page's head: the title and description beside the version box.
#include "window/servers/page_head.h"

#include <algorithm>

#include "window/settings/page_painting.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

// Lays out a server page's title and description with a version box at the right, and paints that
// box and its texts. With no choices, the version rectangle stays empty and both paint functions
// return at once. The layout and the painting share margins, so they have to change together.
PageHead layout_page_head(SettingsHost& host, const PageArea& area, std::string_view description,
                          UiTextId version_label, const std::vector<std::string>& choices, std::int32_t least)
{
    auto& h = host;
    const auto& fonts = h.fonts();
    std::int32_t button = 0;
    std::int32_t label = 0;
    if (!choices.empty()) {
        button = h.scale(least);
        // The 34 units are the margins paint_version_texts leaves, 8 on the left and 26 on the
        // right by the chevron, so the widest choice just fits.
        for (const auto& choice : choices)
            button = std::max(button, measure_width(h, choice, fonts.regular13) + h.scale(34));
        label = measure_width(h, ui_text(h.language(), version_label), fonts.regular12);
    }
    auto reserve = button > 0 ? label + h.scale(20) + button : 0;
    auto text_width = std::max(h.scale(100), area.right - area.left - reserve);
    PageHead head;
    head.title = {area.left, area.top, area.left + text_width, area.top + h.scale(28)};
    auto height = measure_wrapped_height(h, description, fonts.regular12, text_width);
    head.description = {area.left, head.title.bottom, area.left + text_width, head.title.bottom + height};
    auto bottom = head.description.bottom;
    if (button > 0) {
        // The box lines up with the description's bottom but never starts above the area. At scale
        // 1 with top 0 and a description 16 high, the text ends at 44 and the box spans 14 to 44.
        auto y = std::max(area.top, head.description.bottom - h.scale(30));
        head.version = {area.right - button, y, area.right, y + h.scale(30)};
        head.version_label = {area.right - button - label - h.scale(8), y, area.right - button - h.scale(8),
                              y + h.scale(30)};
        // With an empty description the text ends at 28 but the box at 30, so the lower of the two
        // counts.
        bottom = std::max(bottom, head.version.bottom);
    }
    head.bottom = bottom + h.scale(12);
    return head;
}

access::UiElement head_version_element(access::UiElement box, const PageHead& head)
{
    if (!box.value.empty())
        box.rect = head.version_label;
    return box;
}

void paint_version_box(window::Canvas& canvas, SettingsHost& host, const PageHead& head, const SettingsItem& item,
                       bool edited)
{
    if (head.version.empty())
        return;
    const auto& palette = host.palette();
    // An edited version keeps its own fill even under the pointer; hover shows on an unedited box
    // alone.
    auto fill = palette[edited ? 33 : host.hot(item) ? 6 : 13];
    canvas.fill_round_rect_bordered(head.version, host.scale_f(4), fill, palette[edited ? 11 : 14],
                                    std::max(1.0f, host.scale_f(1)));
    paint_chevron(canvas, host, head.version);
    if (host.focus_ring_visible(item))
        paint_focus_ring(canvas, host, head.version);
}

void paint_version_texts(window::Canvas& canvas, SettingsHost& host, const PageHead& head, UiTextId label,
                         std::string_view shown, bool left_to_right)
{
    if (head.version.empty())
        return;
    const auto& fonts = host.fonts();
    if (!head.version_label.empty())
        canvas.text_in_rect(head.version_label, ui_text(host.language(), label), fonts.regular12, host.palette()[2],
                            TextAlign::end, false);
    Rect inside{head.version.left + host.scale(8), head.version.top, head.version.right - host.scale(26),
                head.version.bottom};
    paint_line(canvas, host, inside, shown, fonts.regular13, 1, left_to_right);
}

}  // namespace zephrakon::window

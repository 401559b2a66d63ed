#include "window/servers/save_bar.h"

#include <algorithm>

#include "window/settings/page_painting.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

SaveBar layout_save_bar(SettingsHost& host, std::int32_t left, std::int32_t right, std::string_view note,
                        const std::function<std::int32_t(std::int32_t bar_height)>& top_for)
{
    const auto& fonts = host.fonts();
    auto language = host.language();
    // Wide enough for "Saving…" too, so the buttons don't move when a save starts.
    auto save = std::max(measure_width(host, ui_text(language, UiTextId::php_save), fonts.regular13),
                         measure_width(host, ui_text(language, UiTextId::saving), fonts.regular13)) +
        host.scale(24);
    auto discard = measure_width(host, ui_text(language, UiTextId::discard), fonts.regular13) + host.scale(24);
    auto gap = host.scale(8);
    auto note_width = std::max(host.scale(80), right - left - discard - save - gap - host.scale(12));
    auto note_height = measure_wrapped_height(host, note, fonts.regular12, note_width);
    auto bar = std::max(host.scale(30), note_height);
    auto top = top_for(bar);
    SaveBar out;
    out.save = {right - save, top, right, top + host.scale(30)};
    out.discard = {out.save.left - gap - discard, top, out.save.left - gap, top + host.scale(30)};
    auto note_top = top + std::max(0, (host.scale(30) - note_height) / 2);
    out.apply_note = {left, note_top, left + note_width, note_top + note_height};
    out.bottom = top + bar + host.scale(16);
    return out;
}

}  // namespace zephrakon::window

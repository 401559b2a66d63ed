#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/font_spec.h"
#include "platform/ui/native_window.h"

namespace zephrakon::platform {

// A read-only, word-wrapped text with its own scroll bar above a window's drawing, for a long
// text to read (a licence). It takes the keyboard focus like a control, so the arrow and page
// keys scroll it. UI thread only; destroying it takes the widget away.
class TextView {
public:
    virtual ~TextView() = default;

    // Shows the view at `rect` (the window's client pixels).
    virtual void place(const PixelRect& rect) = 0;
    [[nodiscard]] virtual std::string text() const = 0;
    virtual void focus() = 0;
    [[nodiscard]] virtual bool has_focus() const = 0;
};

struct TextViewLook {
    FontSpec font;
    std::uint32_t text_colour = 0x1B1B1B;
    std::uint32_t background = 0xFFFFFF;
    bool right_to_left = false;
    std::string access_name;  // what screen readers call it
};

// The view on `parent`'s layer holding `text`, hidden until placed; null when the window is gone.
[[nodiscard]] std::unique_ptr<TextView> make_text_view(NativeWindow& parent, std::string_view text,
                                                       const TextViewLook& look);

}  // namespace zephrakon::platform

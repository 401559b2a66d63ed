#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/edit_control.h"
#include "window/shell/canvas.h"
#include "window/shell/rect.h"

namespace zephrakon::window {

// Takes Tab, Enter and Escape from an edit box; true when the owner acted on the key.
using KeyCallback = std::function<bool(std::uint64_t virtual_key)>;

// One real edit line inside a field that its owner paints: placed in the field with a side
// margin, cut to the visible band of a scrolled page, with a placeholder while empty and
// unfocused and Tab, Enter and Escape handed to the owner. Without a control (its window is
// gone) every call does nothing and the text is empty. UI thread only.
class EditBox {
public:
    EditBox() = default;
    EditBox(const EditBox&) = delete;
    EditBox& operator=(const EditBox&) = delete;
    ~EditBox() { destroy(); }

    // Makes the line on `parent`, hidden, limited to 1000 characters.
    void create(platform::NativeWindow& parent, std::int32_t control_id, const Font& font, bool right_to_left,
                KeyCallback key_callback);
    // The same over a given control (tests give a fake).
    void attach(std::unique_ptr<platform::EditControl> control, std::int32_t control_id, const Font& font,
                bool right_to_left, KeyCallback key_callback);
    void destroy();

    // Centres a line of `height` in `rect` inside a margin of `side_margin` on each side; hides
    // it when not visible or when no width is left.
    void place(const Rect& rect, std::int32_t side_margin, std::int32_t height, bool visible);
    // The same, showing only what lies between clip top and clip bottom (the page's visible
    // band, in the same client pixels).
    void place_clipped(const Rect& rect, std::int32_t side_margin, std::int32_t height, bool visible,
                       std::int32_t clip_top, std::int32_t clip_bottom);

    void set_placeholder(std::string_view text);
    // The placeholder's colour (palette entry 2 of the theme).
    void set_state(std::uint32_t colour);
    void set_font(const Font& font);
    void set_masked(bool on);
    void set_readonly(bool on);
    void set_text(std::string_view text);
    [[nodiscard]] std::string text() const;

    [[nodiscard]] std::int32_t control_id() const { return control_id_; }
    // True only while set_text puts a text in: owners ignore EN_CHANGE then.
    [[nodiscard]] bool setting_text() const { return setting_text_; }
    [[nodiscard]] bool has_region() const { return has_region_; }
    [[nodiscard]] const Rect& placed() const { return placed_; }
    [[nodiscard]] platform::EditControl* control() const { return control_.get(); }

private:
    void show_placeholder();

    std::unique_ptr<platform::EditControl> control_;  // none until made and after destroy
    std::int32_t control_id_ = 0;
    bool right_to_left_ = false;
    KeyCallback key_callback_;
    std::string placeholder_;
    std::uint32_t placeholder_colour_ = 0x5F5F5F;
    bool setting_text_ = false;
    bool has_region_ = false;  // a band cuts the line
    Rect placed_;              // where place() last put the line
};

}  // namespace zephrakon::window

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/font_spec.h"
#include "platform/ui/native_window.h"

namespace zephrakon::platform {

// The visible rows of an edit line, from `top` to `bottom` (exclusive) in its own pixels.
struct EditBand {
    int top = 0;
    int bottom = 0;
    friend bool operator==(const EditBand&, const EditBand&) = default;
};

// Answers true when the owner took the key (Tab, Enter, Escape or Ctrl+,) so the line doesn't
// handle it.
using EditKeyFilter = std::function<bool(std::uint32_t virtual_key)>;

// Answers false for a typed character the line drops, with the desktop's error bell. It sees
// printable characters only (not controls nor DEL); pasted text isn't filtered.
using EditCharFilter = std::function<bool(char32_t character)>;

// One real single-line text entry above a window's drawing, without a frame of its own (the
// owner paints the field). It tells its window WM_COMMAND with EN_CHANGE, EN_SETFOCUS and
// EN_KILLFOCUS in the high word and its control id in the low word. UI thread only.
class EditControl {
public:
    virtual ~EditControl() = default;

    // Shows the line at `rect` (the window's client pixels).
    virtual void place(const PixelRect& rect) = 0;
    virtual void hide() = 0;
    [[nodiscard]] virtual bool visible() const = 0;
    // Shows only a band of the line (a line half scrolled out of its page); none shows all.
    virtual void set_band(const std::optional<EditBand>& band) = 0;

    virtual void set_font(const FontSpec& font) = 0;
    virtual void set_text_colour(std::uint32_t colour) = 0;
    // Drawn in `colour` while the line is empty and hasn't the keyboard; empty draws none.
    // `right_to_left` also makes the line itself start at the right.
    virtual void set_placeholder(std::string_view text, std::uint32_t colour, bool right_to_left) = 0;
    // Shows U+25CF for each character while on.
    virtual void set_masked(bool on) = 0;
    virtual void set_read_only(bool on) = 0;
    // At most `characters` can be typed or set.
    virtual void set_max_length(int characters) = 0;
    // Typed and pasted letters become lower case.
    virtual void set_lower_case(bool on) = 0;
    virtual void set_key_filter(EditKeyFilter filter) = 0;
    // Offers the filter Up, Down and Ctrl+letter keys too (a search line that leads to a list).
    virtual void set_takes_navigation_keys(bool /*on*/) { }
    virtual void set_char_filter(EditCharFilter /*filter*/) { }
    virtual void set_text(std::string_view text) = 0;
    [[nodiscard]] virtual std::string text() const = 0;
    // What the line shows: the text, or its mask.
    [[nodiscard]] virtual std::string shown_text() const = 0;
    virtual void select_all() = 0;
    virtual void focus() = 0;
    [[nodiscard]] virtual bool has_focus() const = 0;
    // The name screen readers give the line (its accessible object's name).
    virtual void set_access_name(std::string_view name) = 0;
    [[nodiscard]] virtual std::string access_name() const = 0;
    // The longer help text they read after it (its accessible object's description).
    // Controls without a screen to read keep none.
    virtual void set_access_help(std::string_view /*help*/) { }
    [[nodiscard]] virtual std::string access_help() const { return {}; }
};

// The GTK entry behind an EditControl, made hidden on `parent`'s layer with a 1000-character
// limit. Null when the window is gone.
[[nodiscard]] std::unique_ptr<EditControl> make_edit_line(NativeWindow& parent, int control_id);

}  // namespace zephrakon::platform

/*
 * Stands in for a native edit line in tests. Most setters copy their argument into a public field,
 * and a test reads that field or writes it directly to play the user's part. Font, colour, band,
 * lower-case and select-all calls leave no trace.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/edit_control.h"

namespace zephrakon::test {

// An edit line's control without a window: keeps its text and what the page asked of it.
struct FakeEditLine : platform::EditControl {
    // The rectangle is dropped, so a test can tell that the line was placed but not where.
    void place(const platform::PixelRect&) override { shown = true; }
    void hide() override { shown = false; }
    [[nodiscard]] bool visible() const override { return shown; }
    void set_band(const std::optional<platform::EditBand>&) override { }
    void set_font(const platform::FontSpec&) override { }
    void set_text_colour(std::uint32_t) override { }
    void set_placeholder(std::string_view text, std::uint32_t, bool rtl) override
    {
        placeholder = std::string(text);
        right_to_left = rtl;
    }
    void set_masked(bool on) override { masked = on; }
    void set_read_only(bool on) override { read_only = on; }
    void set_max_length(int characters) override { max_length = characters; }
    void set_lower_case(bool) override { }
    void set_key_filter(platform::EditKeyFilter value) override { filter = std::move(value); }
    void set_text(std::string_view text) override { value = std::string(text); }
    [[nodiscard]] std::string text() const override { return value; }
    // Returns the plain text even while `masked` is true.
    [[nodiscard]] std::string shown_text() const override { return value; }
    void select_all() override { }
    void focus() override { focused = true; }
    [[nodiscard]] bool has_focus() const override { return focused; }
    void set_access_name(std::string_view name) override { accessible = std::string(name); }
    [[nodiscard]] std::string access_name() const override { return accessible; }

    bool shown = false;
    bool focused = false;
    // Starts true, so reading false proves that `set_placeholder` ran with a left-to-right
    // language.
    bool right_to_left = true;
    bool masked = false;
    bool read_only = false;
    int max_length = 0;
    std::string placeholder;
    std::string accessible;
    // Writing this directly tells the page nothing; the test must also call the page's
    // `on_edit_change`.
    std::string value;
    platform::EditKeyFilter filter;
};

}  // namespace zephrakon::test

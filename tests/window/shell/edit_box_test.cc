/*
 * Checks how an edit box places, clips, fills and releases its platform control, using a fake
 * control that writes down what it was asked. Most tests go the same way: make() hands the fake to
 * the box, the test calls the box, and the expectations read the fake's fields or the box's own
 * getters. The box owns the fake while the test keeps a plain pointer to it, so that pointer is
 * good until the box destroys its control.
 */
#include "window/shell/edit_box.h"

#include <gtest/gtest.h>

namespace zephrakon::window {
namespace {

// An edit control that records what the box asked of it.
struct FakeControl final : platform::EditControl {
    void place(const platform::PixelRect& rect) override
    {
        placed = rect;
        // Placing also shows the control, so a placement after a hide makes it visible again. The
        // count below exposes a repeated call even when the rectangle stays the same.
        shown = true;
        ++placements;
    }
    void hide() override { shown = false; }
    [[nodiscard]] bool visible() const override { return shown; }
    void set_band(const std::optional<platform::EditBand>& value) override { band = value; }
    void set_font(const platform::FontSpec& value) override { font = value; }
    void set_text_colour(std::uint32_t) override { }
    void set_placeholder(std::string_view text, std::uint32_t colour, bool right_to_left) override
    {
        placeholder = std::string(text);
        placeholder_colour = colour;
        placeholder_rtl = right_to_left;
    }
    void set_masked(bool on) override { masked = on; }
    void set_read_only(bool on) override { read_only = on; }
    void set_max_length(int characters) override { max_length = characters; }
    void set_lower_case(bool) override { }
    void set_key_filter(platform::EditKeyFilter value) override { filter = std::move(value); }
    void set_text(std::string_view text) override
    {
        value = std::string(text);
        // The handler runs inside set_text, before it returns, so a test can look at the box's
        // state while the change is still under way.
        if (on_change)
            on_change();
    }
    [[nodiscard]] std::string text() const override { return value; }
    [[nodiscard]] std::string shown_text() const override { return value; }
    void select_all() override { }
    void set_access_name(std::string_view name) override { accessible = std::string(name); }
    [[nodiscard]] std::string access_name() const override { return accessible; }
    void focus() override { }
    [[nodiscard]] bool has_focus() const override { return false; }

    platform::PixelRect placed;
    bool shown = false;
    int placements = 0;
    std::optional<platform::EditBand> band;
    platform::FontSpec font;
    std::string placeholder;
    std::uint32_t placeholder_colour = 0;
    bool placeholder_rtl = false;
    bool masked = false;
    bool read_only = false;
    int max_length = 0;
    platform::EditKeyFilter filter;
    std::string value;
    std::function<void()> on_change;
    std::string accessible;
};

// The box owns the fake; control is a borrowed pointer into it and must not be followed once the
// box has destroyed its control.
struct Made {
    EditBox box;
    FakeControl* control = nullptr;
};

void make(Made& made, KeyCallback callback = nullptr, bool right_to_left = false)
{
    auto control = std::make_unique<FakeControl>();
    // The pointer is taken before the move below, which leaves the local unique_ptr null.
    made.control = control.get();
    made.box.attach(std::move(control), 2001, platform::FontSpec{"Noto Sans", 13, 400}, right_to_left,
                    std::move(callback));
}

TEST(EditBoxTest, StartsHiddenWithItsLimitFontAndDefaultPlaceholderColour)
{
    Made made;
    make(made);
    EXPECT_FALSE(made.control->shown);
    EXPECT_EQ(made.control->max_length, 1000);
    EXPECT_EQ(made.control->font.pixel_height, 13);
    made.box.set_placeholder("Search");
    EXPECT_EQ(made.control->placeholder, "Search");
    EXPECT_EQ(made.control->placeholder_colour, 0x5F5F5Fu);
    // A new colour alone has to reach the control: the placeholder is sent again although its text
    // was set earlier and is not given here.
    made.box.set_state(0xB4B4B4);
    EXPECT_EQ(made.control->placeholder_colour, 0xB4B4B4u);
    EXPECT_EQ(made.box.control_id(), 2001);
}

TEST(EditBoxTest, PlacesCentredInsideTheMarginOnceForTheSameRectangle)
{
    Made made;
    make(made);
    // The box goes in as edges and reaches the control as position and size. With margin 10, x is
    // 110 and the width 300 - 100 - 2 * 10 = 180; the 20-pixel line is centred in a height of 40,
    // so y is 40 + (40 - 20) / 2 = 50. placed() gives the same area as edges, ending at 290 and
    // 70.
    made.box.place({100, 40, 300, 80}, 10, 20, true);
    EXPECT_TRUE(made.control->shown);
    EXPECT_EQ(made.control->placed, (platform::PixelRect{110, 50, 180, 20}));
    EXPECT_EQ(made.box.placed(), (Rect{110, 50, 290, 70}));
    made.box.place({100, 40, 300, 80}, 10, 20, true);
    EXPECT_EQ(made.control->placements, 1);
    // No width left: hidden.
    made.box.place({0, 0, 100, 30}, 50, 20, true);
    EXPECT_FALSE(made.control->shown);
    // The rectangle matches the first one, yet hiding came in between, so it must be placed again;
    // skipping it as unchanged would leave the control invisible.
    made.box.place({100, 40, 300, 80}, 10, 20, true);
    EXPECT_EQ(made.control->placements, 2);
    made.box.place({100, 40, 300, 80}, 10, 20, false);
    EXPECT_FALSE(made.control->shown);
}

TEST(EditBoxTest, ClippedPlacementShowsOnlyTheVisibleBand)
{
    struct Row {
        const char* name;
        std::int32_t clip_top, clip_bottom;
        bool shown;
        std::optional<platform::EditBand> band;
    };
    // The line's top is at 50 and it is 20 high.
    const Row rows[] = {
        {"half above the clip top", 60, 400, true, platform::EditBand{10, 20}},
        {"cut at the bottom", 0, 65, true, platform::EditBand{0, 15}},
        {"fully above", 80, 400, false, std::nullopt},
        {"fully below", 0, 50, false, std::nullopt},
    };
    // The band is measured from the control's own top. A clip top of 60 cuts off 60 - 50 = 10
    // rows, giving 10 to 20, and a clip bottom of 65 leaves 0 to 15. A clip bottom of 50 only
    // touches the line's top, which counts as nothing visible, so the control is hidden.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Made made;
        make(made);
        made.box.place_clipped({100, 40, 300, 80}, 10, 20, true, row.clip_top, row.clip_bottom);
        EXPECT_EQ(made.control->shown, row.shown);
        EXPECT_EQ(made.control->band, row.band);
        EXPECT_EQ(made.box.has_region(), row.band.has_value());
    }
    Made made;
    make(made);
    made.box.place_clipped({100, 40, 300, 80}, 10, 20, true, 60, 400);
    ASSERT_TRUE(made.box.has_region());
    // Only the clip changes here, not the rectangle, so the band must be cleared even though the
    // placement is the same as before.
    made.box.place_clipped({100, 40, 300, 80}, 10, 20, true, 0, 400);
    EXPECT_FALSE(made.box.has_region());
    EXPECT_EQ(made.control->band, std::nullopt);
}

TEST(EditBoxTest, KeysGoToTheCallbackAndSetTextIsMarked)
{
    std::vector<std::uint64_t> keys;
    Made made;
    make(made, [&](std::uint64_t key) {
        keys.push_back(key);
        return key == 27;
    });
    // The filter passes on the callback's answer: 27 is reported as handled and 9 is not, though
    // both reach the callback.
    ASSERT_TRUE(made.control->filter);
    EXPECT_TRUE(made.control->filter(27));
    EXPECT_FALSE(made.control->filter(9));
    EXPECT_EQ(keys, (std::vector<std::uint64_t>{27, 9}));

    bool seen_setting = false;
    // The flag is read from inside the change notification, the one moment it must be true; after
    // set_text returns it must be false again, or later changes would look like the program's own.
    made.control->on_change = [&] { seen_setting = made.box.setting_text(); };
    made.box.set_text("8.3");
    EXPECT_TRUE(seen_setting);
    EXPECT_FALSE(made.box.setting_text());
    EXPECT_EQ(made.box.text(), "8.3");
    made.box.set_masked(true);
    EXPECT_TRUE(made.control->masked);
    made.box.set_readonly(true);
    EXPECT_TRUE(made.control->read_only);
}

TEST(EditBoxTest, WithoutAControlEverythingIsANoOp)
{
    EditBox box;
    box.place({0, 0, 100, 30}, 5, 20, true);
    box.set_text("x");
    // Text given to a box that has no control is dropped, not kept for later.
    EXPECT_EQ(box.text(), "");
    Made made;
    make(made);
    // From here made.control may dangle, so the checks ask the box alone.
    made.box.destroy();
    EXPECT_EQ(made.box.control(), nullptr);
    EXPECT_EQ(made.box.text(), "");
}

}  // namespace
}  // namespace zephrakon::window

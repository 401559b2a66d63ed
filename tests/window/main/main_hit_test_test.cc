// What lies under a point of the main window, and the cursor it shows there.
#include "window/main/main_hit_test.h"

#include <gtest/gtest.h>

#include "platform/ui/native_window.h"
#include "tests/window/main/main_rows_test.h"

namespace zephrakon::window {
namespace {

// Parts inside a row win over the row: at a height of 95, x 100 hits alpha's address, while x 400
// lies past its end and falls back to the row.
TEST_F(MainLayoutTest, HitTestFindsEachElement)
{
    auto laid = rows();
    // The scene points to the laid-out rows, so they must stay alive and in place for as long as
    // it is used.
    HitScene scene{metrics_, &laid, false, false};
    const struct {
        const char* name;
        int x, y;
        HitTarget target;
    } cases[] = {
        {"row", 600, 100, {HitKind::row, 0, "alpha"}},
        {"switch", 50, 147, {HitKind::row_switch, 1, "beta"}},
        {"download button", 1000, 147, {HitKind::row_download, 1, "beta"}},
        {"address", 100, 95, {HitKind::row_address, 0, "alpha"}},
        {"past the address", 400, 95, {HitKind::row, 0, "alpha"}},
        {"off badge is no button", 1060, 207, {HitKind::row, 2, "gamma"}},
        {"below the rows", 600, 400, {}},
        {"new project", 950, 20, {HitKind::new_project, -1, ""}},
        {"settings", 1080, 20, {HitKind::settings, -1, ""}},
        {"status strip without banner", 100, 700, {}},
    };
    // A badge counts as a button just when it offers a download, so the point on gamma's off badge
    // gives the row.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(hit_test(scene, row.x, row.y), row.target);
    }
    scene.banner_shown = true;
    // The same point on the status strip gave nothing in the table, where no banner was shown.
    EXPECT_EQ(hit_test(scene, 100, 700).kind, HitKind::banner);
    scene.list_bar_owns = true;
    // The point that hit alpha before now gives nothing: while the list's scroll bar owns the
    // pointer, the rows under it don't react.
    EXPECT_EQ(hit_test(scene, 600, 100).kind, HitKind::nothing);
}

// Busy is decided first, so it replaces even the hand over a switch and shows where there is
// nothing to click. After that the hand marks what a click would act on directly; a plain row
// keeps the arrow.
TEST(MainPointer, TheCursorShowsWhatAClickDoesAndWhenWorkGoesOn)
{
    using platform::CursorKind;
    const struct {
        const char* name;
        HitTarget target;
        // Matters for the banner alone here: the same target gets the hand or the arrow depending
        // on this flag.
        bool banner_clickable;
        bool busy;
        CursorKind cursor;
    } cases[] = {
        {"a row's switch", {HitKind::row_switch, 0, "shop"}, false, false, CursorKind::hand},
        {"a row's address", {HitKind::row_address, 0, "shop"}, false, false, CursorKind::hand},
        {"a row", {HitKind::row, 0, "shop"}, false, false, CursorKind::arrow},
        {"a banner that starts the service", {HitKind::banner, -1, ""}, true, false, CursorKind::hand},
        {"a banner that only tells", {HitKind::banner, -1, ""}, false, false, CursorKind::arrow},
        {"a switch while a folder moves to the Trash", {HitKind::row_switch, 0, "shop"}, false, true, CursorKind::busy},
        {"nothing while a backup is planned", {}, false, true, CursorKind::busy},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(pointer_cursor(row.target, row.banner_clickable, row.busy), row.cursor);
    }
}

}  // namespace
}  // namespace zephrakon::window

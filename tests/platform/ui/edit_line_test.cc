// The edit line under Xvfb: GTK lays its entry out at exactly the width it was placed at, also
// below GTK's usual smallest entry, so a right-aligned text isn't pushed past the visible edge;
// its text has the window's colour from the first frame on.
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "platform/ui/edit_control.h"
#include "platform/ui/native_window.h"
#include "tests/platform/ui/display_fixture.h"

namespace zephrakon::platform {
namespace {

class QuietHandler : public WindowHandler {
public:
    std::int64_t window_proc(NativeWindow&, std::uint32_t, std::uint64_t, std::int64_t) override { return 0; }
};

// The entries under `widget`, in the order GTK holds them.
void find_entries(GtkWidget* widget, std::vector<GtkWidget*>& found)
{
    if (GTK_IS_ENTRY(widget))
        found.push_back(widget);
    if (!GTK_IS_CONTAINER(widget))
        return;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* child = children; child != nullptr; child = child->next)
        find_entries(GTK_WIDGET(child->data), found);
    g_list_free(children);
}

GtkWidget* only_entry()
{
    std::vector<GtkWidget*> found;
    GList* windows = gtk_window_list_toplevels();
    for (GList* window = windows; window != nullptr; window = window->next)
        find_entries(GTK_WIDGET(window->data), found);
    g_list_free(windows);
    return found.size() == 1 ? found.front() : nullptr;
}

// A 400 by 120 window, shown.
base::Result<std::unique_ptr<NativeWindow>> shown_window(QuietHandler& handler)
{
    WindowOptions options;
    options.title = "Zephrakon test";
    options.width = 400;
    options.height = 120;
    auto window = NativeWindow::create(handler, options);
    if (window)
        (*window)->show(ShowState::normal);
    return window;
}

class EditLineTest : public test::DisplayTest { };

TEST_F(EditLineTest, TheEntryIsAsWideAsItsPlaceEvenWhenNarrow)
{
    QuietHandler handler;
    auto window = shown_window(handler);
    ASSERT_TRUE(window) << window.error();
    auto line = make_edit_line(**window, 7);
    ASSERT_TRUE(line);
    line->set_placeholder("512M", 0x5F5F5F, true);
    GtkWidget* entry = only_entry();
    ASSERT_NE(entry, nullptr);
    const int factor = (*window)->scale_factor();
    for (int width : {60, 142, 300}) {
        SCOPED_TRACE(width);
        line->place({20 * factor, 20 * factor, width * factor, 28 * factor});
        EXPECT_TRUE(run_until([&] { return gtk_widget_get_allocated_width(entry) == width; }))
            << "allocated " << gtk_widget_get_allocated_width(entry);
    }
}

// The entry's text colour in each frame it draws, as 0xRRGGBB.
gboolean note_colour(GtkWidget* widget, cairo_t*, gpointer data)
{
    GdkRGBA colour;
    GtkStyleContext* style = gtk_widget_get_style_context(widget);
    gtk_style_context_get_color(style, gtk_style_context_get_state(style), &colour);
    auto channel = [](double value) { return static_cast<std::uint32_t>(value * 255.0 + 0.5); };
    static_cast<std::vector<std::uint32_t>*>(data)->push_back(channel(colour.red) << 16 | channel(colour.green) << 8 |
                                                              channel(colour.blue));
    return FALSE;
}

TEST_F(EditLineTest, TheTextHasItsColourFromTheFirstFrame)
{
    QuietHandler handler;
    auto window = shown_window(handler);
    ASSERT_TRUE(window) << window.error();
    ASSERT_TRUE(run_until([&] { return (*window)->client_width() > 0; }));
    auto line = make_edit_line(**window, 7);
    ASSERT_TRUE(line);
    GtkWidget* entry = only_entry();
    ASSERT_NE(entry, nullptr);
    std::vector<std::uint32_t> colours;
    g_signal_connect(entry, "draw", G_CALLBACK(note_colour), &colours);
    // A dark window's light text, set once the window shows: the theme's own must not fade into it.
    line->set_text_colour(0xF3F3F3);
    line->set_text("3307");
    const int factor = (*window)->scale_factor();
    line->place({20 * factor, 20 * factor, 200 * factor, 28 * factor});
    ASSERT_TRUE(run_until([&] { return !colours.empty(); }));
    EXPECT_EQ(colours.front(), 0xF3F3F3u);
    g_signal_handlers_disconnect_by_data(entry, &colours);
}

}  // namespace
}  // namespace zephrakon::platform

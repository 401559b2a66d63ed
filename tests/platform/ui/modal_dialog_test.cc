/*
 * Opens real modal dialogs and compares the paragraph direction GTK laid their texts out in with
 * the texts and names the dialog host reads back. The dialog's callback does the work: on
 * WM_INITDIALOG it fills the items and starts a timer, and on the timer it searches GTK's widget
 * tree for the labels, copies out what it finds and ends the dialog. The checks run once
 * run_modal_dialog has returned, on the copies alone, because the labels can be looked up only
 * while the dialog is open.
 */
#include "platform/ui/modal_dialog.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "platform/ui/window_messages.h"
#include "tests/platform/ui/display_fixture.h"

namespace zephrakon::platform {
namespace {

// The label GTK shows with `text` in it, among the windows on screen.
GtkLabel* find_label(GtkWidget* widget, const std::string& text)
{
    // Part of a label's text is enough for a match, so callers must pass a piece that no other
    // label holds.
    if (GTK_IS_LABEL(widget) && std::string(gtk_label_get_text(GTK_LABEL(widget))).find(text) != std::string::npos)
        return GTK_LABEL(widget);
    if (!GTK_IS_CONTAINER(widget))
        return nullptr;
    // The list is the caller's to free, but the widgets in it still belong to their container.
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkLabel* found = nullptr;
    // A match ends the loop instead of returning from it, so the list is freed on that path too.
    for (GList* child = children; child != nullptr && found == nullptr; child = child->next)
        found = find_label(GTK_WIDGET(child->data), text);
    g_list_free(children);
    return found;
}

// Null means that no toplevel holds such a label. The label belongs to its window, so the pointer
// mustn't be kept after the dialog ends.
GtkLabel* shown_label(const std::string& text)
{
    GList* windows = gtk_window_list_toplevels();
    GtkLabel* found = nullptr;
    for (GList* window = windows; window != nullptr && found == nullptr; window = window->next)
        found = find_label(GTK_WIDGET(window->data), text);
    g_list_free(windows);
    return found;
}

// The direction each paragraph of the label was laid out in.
std::vector<PangoDirection> paragraph_directions(GtkLabel* label)
{
    std::vector<PangoDirection> directions;
    PangoLayout* layout = gtk_label_get_layout(label);
    // A wrapped paragraph has several layout lines, and only its first is marked as a start, so
    // each paragraph counts once.
    for (int at = 0; at < pango_layout_get_line_count(layout); ++at) {
        PangoLayoutLine* line = pango_layout_get_line_readonly(layout, at);
        if (line->is_paragraph_start)
            directions.push_back(static_cast<PangoDirection>(line->resolved_dir));
    }
    return directions;
}

class ModalDialogTest : public test::DisplayTest { };

// Right-to-left sentences that open with a Latin name ("Zephrakon", a project's name) read right
// to left in every paragraph, while the dialog and screen readers get the text as it was set.
TEST_F(ModalDialogTest, RightToLeftTextsThatOpenWithALatinNameReadRightToLeft)
{
    // U+202A and U+202C wrap the Latin name in a left-to-right embedding. The two line breaks make
    // three paragraphs, the middle one empty, hence three directions below.
    const std::string body = "\u202AZephrakon\u202C کاتێک تەواو بوو خۆی دەکرێتەوە.\n\n\u202Ashop\u202C لاببرێت؟";
    const std::string button = "\u202AZephrakon\u202C بکەرەوە";
    for (const bool right_to_left : {true, false}) {
        SCOPED_TRACE(right_to_left ? "right to left" : "left to right");
        DialogTemplate dialog;
        dialog.begin(200, 80, right_to_left);
        dialog.add_item(5, DialogItemKind::label, 7, 7, 186, 40, SS_NOPREFIX);
        dialog.add_item(6, DialogItemKind::label, 7, 50, 186, 10, SS_NOPREFIX);
        dialog.add_item(IDOK, DialogItemKind::button, 120, 62, 70, 14, WS_TABSTOP);
        std::vector<PangoDirection> body_directions;
        std::vector<PangoDirection> button_directions;
        std::string body_read, body_name, named_label_name;
        EXPECT_EQ(run_modal_dialog(nullptr, dialog,
                                   [&](DialogHost& host, std::uint32_t message, std::uint64_t, std::int64_t) {
                                       if (message == WM_INITDIALOG) {
                                           host.set_item_text(5, body);
                                           host.set_item_text(IDOK, button);
                                           // The name is set before the text, so the check for
                                           // "Step done" also shows that a later text doesn't
                                           // replace it.
                                           host.set_item_access(6, "Step done", "");
                                           host.set_item_text(6, "✓");
                                           // The directions are read on a timer message, which
                                           // comes through the running modal loop.
                                           host.window()->set_timer(1, 20);
                                       } else if (message == WM_TIMER) {
                                           host.window()->kill_timer(1);
                                           // The button's text holds the name too; the word after
                                           // it makes this match the body alone. Without a match
                                           // the list stays empty and the comparison below fails.
                                           if (GtkLabel* label = shown_label("Zephrakon\u202C کاتێک"))
                                               body_directions = paragraph_directions(label);
                                           if (GtkLabel* label = shown_label("بکەرەوە"))
                                               button_directions = paragraph_directions(label);
                                           body_read = host.item_text(5);
                                           // Item 5 was given no access name, so its own text is
                                           // expected as the name.
                                           body_name = host.item_access(5).first;
                                           named_label_name = host.item_access(6).first;
                                           host.end(1);
                                       }
                                       return std::int64_t{0};
                                   }),
                  1);
        // The same texts are expected left to right in the second round, so the direction comes
        // from the dialog's flag and not from the letters.
        const PangoDirection expected = right_to_left ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR;
        EXPECT_EQ(body_directions, (std::vector<PangoDirection>{expected, expected, expected}));
        EXPECT_EQ(button_directions, (std::vector<PangoDirection>{expected}));
        EXPECT_EQ(body_read, body);
        EXPECT_EQ(body_name, body);
        EXPECT_EQ(named_label_name, "Step done");
    }
}

}  // namespace
}  // namespace zephrakon::platform

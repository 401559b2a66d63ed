/*
 * Puts text on the desktop clipboard and reads it back through GTK. A secret is served from a heap
 * copy: copy_private_text hands it to GTK with two callbacks, provide answers requests from it,
 * and release wipes and frees it once the clipboard drops it. Without a display the calls report
 * failure or no text.
 */
#include "platform/ui/clipboard.h"

#include <cstring>

#include <gtk/gtk.h>

namespace zephrakon::platform {
namespace {

constexpr const char* HintTarget = "x-kde-passwordManagerHint";

enum TargetInfo : guint { text_info = 1, hint_info = 2 };

// The secret while the clipboard holds it.
struct PrivateText {
    std::string text;
};

void wipe(std::string& text)
{
    if (!text.empty()) {
        // Unlike a plain memset, this isn't optimised away although the string is cleared right
        // after.
        explicit_bzero(text.data(), text.size());
    }
    text.clear();
}

void provide(GtkClipboard*, GtkSelectionData* selection, guint info, gpointer data)
{
    const auto* copy = static_cast<PrivateText*>(data);
    if (info == hint_info) {
        static const char secret[] = "secret";
        // Sent without the closing zero, so six bytes, the length clipboard_marked_private
        // compares.
        gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), 8,
                               reinterpret_cast<const guchar*>(secret), sizeof secret - 1);
        return;
    }
    gtk_selection_data_set_text(selection, copy->text.c_str(), static_cast<gint>(copy->text.size()));
}

void release(GtkClipboard*, gpointer data)
{
    auto* copy = static_cast<PrivateText*>(data);
    wipe(copy->text);
    delete copy;
}

GtkClipboard* clipboard()
{
    GdkDisplay* display = gdk_display_get_default();
    return display != nullptr ? gtk_clipboard_get_for_display(display, GDK_SELECTION_CLIPBOARD) : nullptr;
}

}  // namespace

bool copy_private_text(std::string& text)
{
    GtkClipboard* board = clipboard();
    if (board == nullptr) {
        wipe(text);
        return false;
    }
    // This copy must be made before the wipe, which empties the caller's string. Until the
    // clipboard accepts it, this function still has to free it.
    auto* copy = new PrivateText{text};
    wipe(text);
    GtkTargetList* list = gtk_target_list_new(nullptr, 0);
    gtk_target_list_add_text_targets(list, text_info);
    gtk_target_list_add(list, gdk_atom_intern_static_string(HintTarget), 0, hint_info);
    gint count = 0;
    GtkTargetEntry* targets = gtk_target_table_new_from_list(list, &count);
    gtk_target_list_unref(list);
    const gboolean set = gtk_clipboard_set_with_data(board, targets, static_cast<guint>(count), provide, release, copy);
    gtk_target_table_free(targets, count);
    if (!set) {
        // When the call fails GTK ignores both callbacks, so the copy is released here; after a
        // success only GTK may release it.
        release(board, copy);
        return false;
    }
    return true;
}

bool copy_text(std::string_view text)
{
    GtkClipboard* board = clipboard();
    if (board == nullptr) {
        return false;
    }
    gtk_clipboard_set_text(board, text.data(), static_cast<gint>(text.size()));
    return true;
}

std::optional<std::string> clipboard_text()
{
    GtkClipboard* board = clipboard();
    if (board == nullptr) {
        return std::nullopt;
    }
    // Runs the main loop while it waits, so other events of this program may be handled before it
    // returns.
    gchar* text = gtk_clipboard_wait_for_text(board);
    if (text == nullptr) {
        return std::nullopt;
    }
    std::string result(text);
    g_free(text);
    return result;
}

bool clipboard_marked_private()
{
    GtkClipboard* board = clipboard();
    if (board == nullptr) {
        return false;
    }
    GtkSelectionData* data = gtk_clipboard_wait_for_contents(board, gdk_atom_intern_static_string(HintTarget));
    if (data == nullptr) {
        return false;
    }
    const gint length = gtk_selection_data_get_length(data);
    const bool marked = length == 6 && std::memcmp(gtk_selection_data_get_data(data), "secret", 6) == 0;
    gtk_selection_data_free(data);
    return marked;
}

}  // namespace zephrakon::platform

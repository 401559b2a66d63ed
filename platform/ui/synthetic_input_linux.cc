/*
 * Feeds made-up keyboard and mouse input to the program's GTK windows and answers its menus and
 * message boxes. Keys are built as GDK events and handed straight to GTK, so their handlers have
 * run when press_key and type_text return. Clicks go out through the X server and come back as
 * ordinary events, so they take effect only once the main loop runs. The two answer functions look
 * through GTK's list of toplevel windows for what is showing, and act on the widget itself.
 */
#include "platform/ui/synthetic_input.h"

#include <array>
#include <initializer_list>
#include <utility>

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <X11/extensions/XTest.h>

#include <gdk/gdkx.h>
#endif

#include "platform/ui/window_messages.h"
#include "platform/ui/window_parts.h"

namespace zephrakon::platform {
namespace {

// Letters map to their lower-case keyval, so 'A' (65) becomes 97, 'a'; Shift travels in the
// event's state instead. A key with no mapping gives GDK_KEY_VoidSymbol, which is still sent.
guint keyval_of(std::uint32_t key)
{
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
        return gdk_unicode_to_keyval(key >= 'A' && key <= 'Z' ? key + ('a' - 'A') : key);
    }
    // Both ranges run in order, so the offset carries over: VK_F1 + 4 gives GDK_KEY_F5.
    if (key >= VK_F1 && key < VK_F1 + 12) {
        return GDK_KEY_F1 + (key - VK_F1);
    }
    switch (key) {
    case VK_TAB:
        return GDK_KEY_Tab;
    case VK_RETURN:
        return GDK_KEY_Return;
    case VK_ESCAPE:
        return GDK_KEY_Escape;
    case VK_BACK:
        return GDK_KEY_BackSpace;
    case VK_DELETE:
        return GDK_KEY_Delete;
    case VK_SPACE:
        return GDK_KEY_space;
    case VK_LEFT:
        return GDK_KEY_Left;
    case VK_RIGHT:
        return GDK_KEY_Right;
    case VK_UP:
        return GDK_KEY_Up;
    case VK_DOWN:
        return GDK_KEY_Down;
    case VK_HOME:
        return GDK_KEY_Home;
    case VK_END:
        return GDK_KEY_End;
    case VK_PRIOR:
        return GDK_KEY_Page_Up;
    case VK_NEXT:
        return GDK_KEY_Page_Down;
    case VK_OEM_COMMA:
        return GDK_KEY_comma;
    case VK_APPS:
        return GDK_KEY_Menu;
    default:
        return GDK_KEY_VoidSymbol;
    }
}

// Sends one event per entry of `types`, by default a press and then a release. `state` holds the
// modifiers down before the event. The NativeWindow object must outlive the call, even when a key
// closes its window.
void send_keyval(NativeWindow& window, guint keyval, guint state,
                 std::initializer_list<GdkEventType> types = {GDK_KEY_PRESS, GDK_KEY_RELEASE})
{
    if (!window.exists()) {
        return;
    }
    GtkWidget* toplevel = window.parts().window;
    // Realizing creates the GdkWindow the event has to name, also for a window not yet shown.
    gtk_widget_realize(toplevel);
    GdkWindow* gdk_window = gtk_widget_get_window(toplevel);
    GdkDisplay* display = gtk_widget_get_display(toplevel);
    GdkDevice* keyboard = gdk_seat_get_keyboard(gdk_display_get_default_seat(display));
    for (GdkEventType type : types) {
        GdkEvent* event = gdk_event_new(type);
        // gdk_event_free drops a reference on the event's window, so the event needs one of its
        // own.
        event->key.window = GDK_WINDOW(g_object_ref(gdk_window));
        event->key.send_event = TRUE;
        event->key.time = GDK_CURRENT_TIME;
        event->key.keyval = keyval;
        event->key.state = state;
        gdk_event_set_device(event, keyboard);
        GdkKeymapKey* keys = nullptr;
        gint count = 0;
        // The first key of the current layout that yields the keyval supplies the hardware code
        // and group. A character the layout lacks goes out with the keyval alone.
        if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count) &&
            count > 0) {
            event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
            event->key.group = static_cast<guint8>(keys[0].group);
        }
        g_free(keys);
        gtk_main_do_event(event);
        gdk_event_free(event);
        // The handler may have closed the window, for instance on Escape; the release then has
        // nowhere to go.
        if (!window.exists()) {
            return;
        }
    }
}

}  // namespace

// `button` is X's number: 1 for left, 3 for right. Does nothing when the display isn't an X11 one.
void click_with(NativeWindow& window, int x, int y, unsigned button)
{
    if (!window.exists()) {
        return;
    }
#ifdef GDK_WINDOWING_X11
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) {
        return;
    }
    const auto [screen_x, screen_y] = window.client_to_screen(x, y);
    Display* x_display = GDK_DISPLAY_XDISPLAY(display);
    // A button event carries no position and lands where the pointer is, so the motion has to come
    // first. Screen -1 means the one the pointer is on.
    XTestFakeMotionEvent(x_display, -1, screen_x, screen_y, CurrentTime);
    XTestFakeButtonEvent(x_display, button, True, CurrentTime);
    XTestFakeButtonEvent(x_display, button, False, CurrentTime);
    // The requests wait in Xlib's buffer until flushed.
    XFlush(x_display);
#else
    (void)x;
    (void)y;
    (void)button;
#endif
}

// The text of a menu entry: its label, beside the icon when it has one.
std::string entry_text(GtkWidget* widget)
{
    if (GTK_IS_LABEL(widget)) {
        return gtk_label_get_text(GTK_LABEL(widget));
    }
    std::string text;
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        // Searches depth first and stops at the first label that isn't empty.
        for (GList* child = children; child != nullptr && text.empty(); child = child->next) {
            text = entry_text(GTK_WIDGET(child->data));
        }
        g_list_free(children);
    }
    return text;
}

// GTK puts a popup menu in a toplevel window of its own, as its only child, so the search goes
// through the toplevels. Null when no menu is visible.
GtkMenuShell* shown_menu()
{
    GtkMenuShell* menu = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr && menu == nullptr; item = item->next) {
        GtkWidget* child = GTK_IS_BIN(item->data) ? gtk_bin_get_child(GTK_BIN(item->data)) : nullptr;
        if (child != nullptr && GTK_IS_MENU(child) && gtk_widget_get_visible(child)) {
            menu = GTK_MENU_SHELL(child);
        }
    }
    g_list_free(windows);
    return menu;
}

void click_at(NativeWindow& window, int x, int y)
{
    click_with(window, x, y, 1);
}

void right_click_at(NativeWindow& window, int x, int y)
{
    click_with(window, x, y, 3);
}

std::optional<std::vector<std::string>> answer_popup_menu(std::string_view choose)
{
    GtkMenuShell* menu = shown_menu();
    if (menu == nullptr) {
        return std::nullopt;
    }
    std::vector<std::string> texts;
    GtkWidget* chosen = nullptr;
    GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
    for (GList* item = items; item != nullptr; item = item->next) {
        GtkWidget* widget = GTK_WIDGET(item->data);
        if (GTK_IS_SEPARATOR_MENU_ITEM(widget)) {
            continue;
        }
        texts.push_back(entry_text(widget));
        // The first enabled match wins when two entries share a text. A disabled match is passed
        // over, and if no other matches the menu is dismissed.
        if (chosen == nullptr && texts.back() == choose && gtk_widget_is_sensitive(widget)) {
            chosen = widget;
        }
    }
    g_list_free(items);
    if (chosen != nullptr) {
        // Comes after all texts are gathered, since the entry's handler may change or destroy the
        // menu. TRUE closes the menu as well.
        gtk_menu_shell_activate_item(menu, chosen, TRUE);
    } else {
        gtk_menu_shell_deactivate(menu);
    }
    return texts;
}

void press_key(NativeWindow& window, std::uint32_t key, KeyModifier modifier)
{
    guint state = 0;
    const auto bits = static_cast<std::uint8_t>(modifier);
    if (bits & static_cast<std::uint8_t>(KeyModifier::shift))
        state |= GDK_SHIFT_MASK;
    if (bits & static_cast<std::uint8_t>(KeyModifier::control))
        state |= GDK_CONTROL_MASK;
    if (bits & static_cast<std::uint8_t>(KeyModifier::alt))
        state |= GDK_MOD1_MASK;
    guint keyval = keyval_of(key);
    // Under X, Shift+Tab arrives as a keyval of its own, which GTK's backward focus binding
    // expects.
    if (keyval == GDK_KEY_Tab && (state & GDK_SHIFT_MASK)) {
        keyval = GDK_KEY_ISO_Left_Tab;
    }
    // As a keyboard sends them: each modifier's own press first and its release last, which the
    // window gets as keys of their own.
    const std::array<std::pair<guint, guint>, 3> modifiers{
        {{GDK_SHIFT_MASK, GDK_KEY_Shift_L}, {GDK_CONTROL_MASK, GDK_KEY_Control_L}, {GDK_MOD1_MASK, GDK_KEY_Alt_L}}};
    // Tracks the modifiers pressed so far, because an event's state shows what was down before it.
    // With control, Control_L is pressed with state 0, the key follows with GDK_CONTROL_MASK, and
    // Control_L is released with that mask still set.
    guint held = 0;
    for (const auto& [mask, modifier] : modifiers) {
        if ((state & mask) != 0) {
            send_keyval(window, modifier, held, {GDK_KEY_PRESS});
            held |= mask;
        }
    }
    send_keyval(window, keyval, state);
    for (auto at = modifiers.rbegin(); at != modifiers.rend(); ++at) {
        if ((held & at->first) != 0) {
            send_keyval(window, at->second, held, {GDK_KEY_RELEASE});
            held &= ~at->first;
        }
    }
}

// Stops at the first NUL character. The text must be valid UTF-8, as the GLib calls that step
// through it don't check.
void type_text(NativeWindow& window, std::string_view text)
{
    const std::string copy(text);
    for (const char* p = copy.c_str(); *p != '\0'; p = g_utf8_next_char(p)) {
        const gunichar character = g_utf8_get_char(p);
        const guint keyval = gdk_unicode_to_keyval(character);
        const bool upper = g_unichar_isupper(character);
        // An upper-case letter keeps its own keyval and carries the Shift state, without separate
        // Shift key events: 'A' is sent as GDK_KEY_A.
        send_keyval(window, keyval, upper ? GDK_SHIFT_MASK : 0);
    }
}

// Answers the first visible message dialog only; the loop ends there, so no other toplevel in the
// list is touched after the response.
std::optional<std::string> answer_message_box()
{
    std::optional<std::string> answer;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr && !answer; item = item->next) {
        GtkWidget* widget = GTK_WIDGET(item->data);
        if (!GTK_IS_MESSAGE_DIALOG(widget) || !gtk_widget_get_visible(widget)) {
            continue;
        }
        gchar* text = nullptr;
        g_object_get(widget, "text", &text, nullptr);
        const char* title = gtk_window_get_title(GTK_WINDOW(widget));
        answer = std::string(title != nullptr ? title : "") + "\n" + (text != nullptr ? text : "");
        g_free(text);
        // The title and text are copied before this, since the response may destroy the dialog.
        gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_OK);
    }
    g_list_free(windows);
    return answer;
}

}  // namespace zephrakon::platform

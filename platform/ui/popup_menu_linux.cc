/*
 * Builds a GTK menu from the entries, pops it up and runs the main loop itself until the menu has
 * closed, which makes an asynchronous menu look like a plain call. The signal handlers report
 * through one MenuRun on the stack of popup_menu, so the menu is disconnected and destroyed before
 * that function returns.
 */
#include "platform/ui/popup_menu.h"

#include <gtk/gtk.h>

#include "platform/ui/window_parts.h"

namespace zephrakon::platform {
namespace {

// `chosen` stays 0 unless an item is activated; `closed` ends the waiting loop.
struct MenuRun {
    int chosen = 0;
    bool closed = false;
};

void on_activate(GtkMenuItem* item, gpointer data)
{
    static_cast<MenuRun*>(data)->chosen = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), "zephrakon-menu-id"));
}

// The chosen item's "activate" comes after the menu's "deactivate": the run ends one idle later.
gboolean end_run(gpointer data)
{
    static_cast<MenuRun*>(data)->closed = true;
    return G_SOURCE_REMOVE;
}

void on_deactivate(GtkMenuShell*, gpointer data)
{
    g_idle_add(end_run, data);
}

GtkWidget* make_item(const MenuEntry& entry, MenuRun& run, bool right_to_left)
{
    if (entry.separator) {
        return gtk_separator_menu_item_new();
    }
    GtkWidget* item = entry.checked ? gtk_check_menu_item_new() : gtk_menu_item_new();
    // Done before on_activate is connected: setting the check mark emits "activate" too, which
    // would otherwise count as a choice.
    if (entry.checked) {
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), TRUE);
    }
    // The box takes the place of the item's usual plain label, so that an icon can stand before
    // the text.
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    if (entry.icon != nullptr) {
        gtk_box_pack_start(GTK_BOX(box),
                           gtk_image_new_from_surface(static_cast<cairo_surface_t*>(entry.icon->native())), FALSE,
                           FALSE, 0);
    }
    GtkWidget* label = gtk_label_new(entry.text.c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(item), box);
    // GTK doesn't hand a direction down to child widgets, so each one is set by itself.
    if (right_to_left) {
        gtk_widget_set_direction(item, GTK_TEXT_DIR_RTL);
        gtk_widget_set_direction(box, GTK_TEXT_DIR_RTL);
        gtk_widget_set_direction(label, GTK_TEXT_DIR_RTL);
    }
    gtk_widget_set_sensitive(item, entry.enabled);
    g_object_set_data(G_OBJECT(item), "zephrakon-menu-id", GINT_TO_POINTER(entry.id));
    g_signal_connect(item, "activate", G_CALLBACK(on_activate), &run);
    return item;
}

}  // namespace

int popup_menu(NativeWindow& owner, const std::vector<MenuEntry>& entries, int x, int y, bool right_to_left)
{
    if (!owner.exists() || entries.empty()) {
        return 0;
    }
    GtkWidget* area = owner.parts().area;
    GdkWindow* window = gtk_widget_get_window(area);
    // The area has no GDK window until it is realized, and the menu needs one to be placed
    // against.
    if (window == nullptr) {
        return 0;
    }
    MenuRun run;
    GtkWidget* menu = gtk_menu_new();
    // Our own reference keeps the menu valid until the last line of the cleanup.
    g_object_ref_sink(menu);
    if (right_to_left) {
        gtk_widget_set_direction(menu, GTK_TEXT_DIR_RTL);
    }
    gtk_menu_attach_to_widget(GTK_MENU(menu), area, nullptr);
    for (const MenuEntry& entry : entries) {
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), make_item(entry, run, right_to_left));
    }
    gtk_widget_show_all(menu);
    g_signal_connect(menu, "deactivate", G_CALLBACK(on_deactivate), &run);
    const int factor = owner.scale_factor();
    // GTK wants logical pixels: (301, 40) at factor 2 becomes (150, 20).
    const GdkRectangle point{x / factor, y / factor, 1, 1};
    // The menu's top left corner goes to the point; right to left it is the top right corner, so
    // the menu opens towards the left.
    gtk_menu_popup_at_rect(GTK_MENU(menu), window, &point, GDK_GRAVITY_NORTH_WEST,
                           right_to_left ? GDK_GRAVITY_NORTH_EAST : GDK_GRAVITY_NORTH_WEST, nullptr);
    // A popup that could not be shown would send no "deactivate", and the loop below would wait
    // forever.
    if (!gtk_widget_get_visible(menu)) {
        run.closed = true;
    }
    while (!run.closed) {
        // Blocks until there is something to do, then dispatches it, so timers and drawing of the
        // whole program go on while the menu is open. Callers must expect other code to run
        // meanwhile.
        g_main_context_iteration(nullptr, TRUE);
    }
    // From here on the menu can't queue another end_run, which would write to `run` after it is
    // gone.
    g_signal_handlers_disconnect_by_data(menu, &run);
    gtk_menu_detach(GTK_MENU(menu));
    gtk_widget_destroy(menu);
    g_object_unref(menu);
    return run.chosen;
}

}  // namespace zephrakon::platform

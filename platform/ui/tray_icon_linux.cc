#include "platform/ui/tray_icon.h"

#include <cstdlib>

#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

namespace zephrakon::platform {

struct TrayParts {
    AppIndicator* indicator = nullptr;
    GtkWidget* menu = nullptr;
    GtkWidget* quit_item = nullptr;
    PostTarget window;
    std::uint32_t message = 0;
    bool connected = false;
    bool watcher = false;  // a tray host's watcher had its name on the bus when the icon was made
};

namespace {

void on_open(GtkMenuItem*, gpointer data)
{
    auto* parts = static_cast<TrayParts*>(data);
    (void)parts->window.post(parts->message, 1, 0);
}

void on_quit(GtkMenuItem*, gpointer data)
{
    auto* parts = static_cast<TrayParts*>(data);
    (void)parts->window.post(parts->message, 2, 0);
}

void on_connection(AppIndicator*, gboolean connected, gpointer data)
{
    static_cast<TrayParts*>(data)->connected = connected != FALSE;
}

// Whether a tray host's watcher has its name on the session bus: the icon registers with it soon.
bool watcher_on_bus()
{
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus == nullptr)
        return false;
    GVariant* reply =
        g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                    "NameHasOwner", g_variant_new("(s)", "org.kde.StatusNotifierWatcher"),
                                    G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
    g_object_unref(bus);
    if (reply == nullptr)
        return false;
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned != FALSE;
}

}  // namespace

std::unique_ptr<TrayIcon> TrayIcon::create(std::string_view id, PostTarget window, std::uint32_t message,
                                           std::string_view open_text, std::string_view quit_text)
{
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (bus == nullptr || *bus == '\0')
        return nullptr;
    std::unique_ptr<TrayIcon> tray(new TrayIcon());
    tray->parts_ = std::make_unique<TrayParts>();
    auto* parts = tray->parts_.get();
    parts->window = std::move(window);
    parts->message = message;
    parts->watcher = watcher_on_bus();
    parts->menu = gtk_menu_new();
    g_object_ref_sink(parts->menu);
    auto* open = gtk_menu_item_new_with_label(std::string(open_text).c_str());
    auto* separator = gtk_separator_menu_item_new();
    parts->quit_item = gtk_menu_item_new_with_label(std::string(quit_text).c_str());
    g_signal_connect(open, "activate", G_CALLBACK(on_open), parts);
    g_signal_connect(parts->quit_item, "activate", G_CALLBACK(on_quit), parts);
    gtk_menu_shell_append(GTK_MENU_SHELL(parts->menu), open);
    gtk_menu_shell_append(GTK_MENU_SHELL(parts->menu), separator);
    gtk_menu_shell_append(GTK_MENU_SHELL(parts->menu), parts->quit_item);
    gtk_widget_show_all(parts->menu);
    parts->indicator =
        app_indicator_new(std::string(id).c_str(), "network-server", APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
    g_signal_connect(parts->indicator, "connection-changed", G_CALLBACK(on_connection), parts);
    app_indicator_set_menu(parts->indicator, GTK_MENU(parts->menu));
    app_indicator_set_secondary_activate_target(parts->indicator, open);
    app_indicator_set_status(parts->indicator, APP_INDICATOR_STATUS_ACTIVE);
    return tray;
}

TrayIcon::~TrayIcon()
{
    if (!parts_)
        return;
    if (parts_->indicator != nullptr) {
        app_indicator_set_status(parts_->indicator, APP_INDICATOR_STATUS_PASSIVE);
        g_signal_handlers_disconnect_by_data(parts_->indicator, parts_.get());
        g_object_unref(parts_->indicator);
    }
    if (parts_->menu != nullptr) {
        gtk_widget_destroy(parts_->menu);
        g_object_unref(parts_->menu);
    }
}

void TrayIcon::set_tooltip(std::string_view text)
{
    app_indicator_set_title(parts_->indicator, std::string(text).c_str());
}

void TrayIcon::set_quit_enabled(bool enabled)
{
    gtk_widget_set_sensitive(parts_->quit_item, enabled ? TRUE : FALSE);
}

bool TrayIcon::hosted() const
{
    return parts_->connected;
}

bool TrayIcon::host_on_bus() const
{
    return parts_->watcher;
}

}  // namespace zephrakon::platform

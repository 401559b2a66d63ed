#include "platform/ui/tray_icon.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

namespace zephrakon::platform {

struct TrayParts {
    AppIndicator* indicator = nullptr;
    // Icons given up on while they hadn't registered: kept passive (hidden by every tray) until the
    // icon goes, since a registration of theirs may still be answered.
    std::vector<AppIndicator*> given_up;
    std::string id;
    std::string title;
    GtkWidget* menu = nullptr;
    GtkWidget* open_item = nullptr;
    GtkWidget* quit_item = nullptr;
    PostTarget window;
    std::uint32_t message = 0;
    bool connected = false;
    bool watcher = false;  // a tray host's watcher had its name on the bus when the icon was made
    guint registration_check = 0;
    int registration_attempts = 0;
};

namespace {

// How long an icon may take to register with a tray host that is on the bus, and how often it is
// made again. The indicator library loses its registration now and then: it can meet the host's
// name before its own bus connection is set, and then never registers.
constexpr guint RegistrationWaitMs = 2000;
constexpr int RegistrationAttempts = 4;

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

void make_indicator(TrayParts& parts)
{
    // An icon made again takes a name of its own: the one given up keeps its objects on the bus.
    auto id =
        parts.registration_attempts == 0 ? parts.id : parts.id + "-" + std::to_string(parts.registration_attempts);
    parts.indicator = app_indicator_new(id.c_str(), "network-server", APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
    g_signal_connect(parts.indicator, "connection-changed", G_CALLBACK(on_connection), &parts);
    app_indicator_set_menu(parts.indicator, GTK_MENU(parts.menu));
    app_indicator_set_secondary_activate_target(parts.indicator, parts.open_item);
    if (!parts.title.empty())
        app_indicator_set_title(parts.indicator, parts.title.c_str());
    app_indicator_set_status(parts.indicator, APP_INDICATOR_STATUS_ACTIVE);
}

// Hidden by every tray, and no longer heard from.
void retire_indicator(TrayParts& parts, AppIndicator* indicator)
{
    app_indicator_set_status(indicator, APP_INDICATOR_STATUS_PASSIVE);
    g_signal_handlers_disconnect_by_data(indicator, &parts);
}

// Runs while the icon hasn't registered with a host that is on the bus: makes it again.
gboolean check_registration(gpointer data)
{
    auto* parts = static_cast<TrayParts*>(data);
    if (parts->connected || parts->registration_attempts >= RegistrationAttempts || !watcher_on_bus()) {
        parts->registration_check = 0;
        return G_SOURCE_REMOVE;
    }
    ++parts->registration_attempts;
    retire_indicator(*parts, parts->indicator);
    parts->given_up.push_back(parts->indicator);
    make_indicator(*parts);
    return G_SOURCE_CONTINUE;
}

GtkWidget* add_menu_item(TrayParts& parts, std::string_view text, GCallback on_activate)
{
    auto* item = gtk_menu_item_new_with_label(std::string(text).c_str());
    g_signal_connect(item, "activate", on_activate, &parts);
    gtk_menu_shell_append(GTK_MENU_SHELL(parts.menu), item);
    return item;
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
    auto& parts = *tray->parts_;
    parts.id = std::string(id);
    parts.window = std::move(window);
    parts.message = message;
    parts.watcher = watcher_on_bus();
    parts.menu = gtk_menu_new();
    g_object_ref_sink(parts.menu);
    parts.open_item = add_menu_item(parts, open_text, G_CALLBACK(on_open));
    gtk_menu_shell_append(GTK_MENU_SHELL(parts.menu), gtk_separator_menu_item_new());
    parts.quit_item = add_menu_item(parts, quit_text, G_CALLBACK(on_quit));
    gtk_widget_show_all(parts.menu);
    make_indicator(parts);
    if (parts.watcher)
        parts.registration_check = g_timeout_add(RegistrationWaitMs, check_registration, &parts);
    return tray;
}

TrayIcon::~TrayIcon()
{
    if (!parts_)
        return;
    if (parts_->registration_check != 0)
        g_source_remove(parts_->registration_check);
    for (auto* indicator : parts_->given_up)
        g_object_unref(indicator);
    if (parts_->indicator != nullptr) {
        retire_indicator(*parts_, parts_->indicator);
        g_object_unref(parts_->indicator);
    }
    if (parts_->menu != nullptr) {
        gtk_widget_destroy(parts_->menu);
        g_object_unref(parts_->menu);
    }
}

void TrayIcon::set_tooltip(std::string_view text)
{
    parts_->title = std::string(text);
    app_indicator_set_title(parts_->indicator, parts_->title.c_str());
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

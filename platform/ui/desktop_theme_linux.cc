#include "platform/ui/desktop_theme.h"

#include <optional>
#include <string_view>

#include <gio/gio.h>
#include <gtk/gtk.h>

namespace zephrakon::platform {
namespace {

// 0 no preference, 1 dark, 2 light; -1 when the portal can't be asked.
int portal_color_scheme()
{
    // Without a session bus GIO would try to launch one on X11; there is nothing to ask then.
    if (g_getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
        return -1;
    }
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus == nullptr) {
        return -1;
    }
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings",
        "Read", g_variant_new("(ss)", "org.freedesktop.appearance", "color-scheme"), G_VARIANT_TYPE("(v)"),
        G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
    g_object_unref(bus);
    if (reply == nullptr) {
        return -1;
    }
    int scheme = -1;
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    // The portal wraps the value once more in some versions.
    while (value != nullptr && g_variant_is_of_type(value, G_VARIANT_TYPE_VARIANT)) {
        GVariant* inner = g_variant_get_variant(value);
        g_variant_unref(value);
        value = inner;
    }
    if (value != nullptr && g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32)) {
        scheme = static_cast<int>(g_variant_get_uint32(value));
    }
    if (value != nullptr) {
        g_variant_unref(value);
    }
    g_variant_unref(reply);
    return scheme;
}

bool theme_name_is_dark(std::string_view name)
{
    return name.ends_with("-dark");
}

// GTK_THEME ("Name" or "Name:variant") as GTK itself reads it: when set it decides how this
// program's GTK parts look, over the desktop's settings, so the window's drawing follows it too.
std::optional<bool> theme_variable_is_dark()
{
    const char* value = g_getenv("GTK_THEME");
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    std::string_view theme(value);
    const auto colon = theme.rfind(':');
    if (colon != std::string_view::npos) {
        if (theme.substr(colon + 1) == "dark") {
            return true;
        }
        theme = theme.substr(0, colon);
    }
    return theme_name_is_dark(theme);
}

bool gtk_prefers_dark()
{
    GtkSettings* settings = gtk_settings_get_default();
    if (settings == nullptr) {
        return false;
    }
    gboolean prefer_dark = FALSE;
    gchar* theme = nullptr;
    g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name", &theme, nullptr);
    bool dark = prefer_dark != FALSE;
    if (theme != nullptr) {
        const std::string_view name(theme);
        dark = dark || theme_name_is_dark(name);
        g_free(theme);
    }
    return dark;
}

}  // namespace

bool desktop_prefers_dark()
{
    if (const auto variable = theme_variable_is_dark()) {
        return *variable;
    }
    const int scheme = portal_color_scheme();
    if (scheme == 1) {
        return true;
    }
    if (scheme == 2) {
        return false;
    }
    return gtk_prefers_dark();
}

}  // namespace zephrakon::platform

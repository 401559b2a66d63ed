#include "platform/session/session_client.h"

#include <utility>

#include <gio/gio.h>

namespace zephrakon::platform {
namespace {

constexpr const char* ManagerName = "org.gnome.SessionManager";
constexpr const char* ManagerPath = "/org/gnome/SessionManager";
constexpr const char* ClientInterface = "org.gnome.SessionManager.ClientPrivate";

}  // namespace

// What the bus's callbacks share with the client object; it outlives the object until the last
// callback has run, and `joined` false makes the late ones do nothing (a registration answered
// after the client went is undone).
struct SessionClient::Link {
    GDBusConnection* bus = nullptr;
    guint subscription = 0;
    std::string path;  // the manager's object for us, once registered
    std::function<void(SessionNews)> on_news;
    bool joined = true;

    ~Link()
    {
        if (bus != nullptr)
            g_object_unref(bus);
    }

    // A call to the manager whose answer nobody waits for.
    void tell(const char* interface, const char* path_of, const char* method, GVariant* arguments) const
    {
        g_dbus_connection_call(bus, ManagerName, path_of, interface, method, arguments, nullptr,
                               G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, nullptr, nullptr);
    }

    void answer_end(bool ok) const
    {
        tell(ClientInterface, path.c_str(), "EndSessionResponse", g_variant_new("(bs)", ok, ""));
    }
};

namespace {

using Link = SessionClient::Link;

// A heap copy of the link for one callback of the bus, freed when that callback is done.
gpointer share(const std::shared_ptr<Link>& link)
{
    return new std::shared_ptr<Link>(link);
}

void release(gpointer data)
{
    delete static_cast<std::shared_ptr<Link>*>(data);
}

void on_signal(GDBusConnection*, const gchar*, const gchar* path, const gchar*, const gchar* signal, GVariant*,
               gpointer data)
{
    // A copy: the callback may drop the client, and with it the object's own share.
    const std::shared_ptr<Link> link = *static_cast<std::shared_ptr<Link>*>(data);
    if (!link->joined || link->path.empty() || g_strcmp0(path, link->path.c_str()) != 0)
        return;
    const std::string_view name = signal;
    if (name == "QueryEndSession") {
        link->answer_end(true);
    } else if (name == "EndSession") {
        link->on_news(SessionNews::ending);
        link->answer_end(true);
    } else if (name == "Stop") {
        link->on_news(SessionNews::ending);
    } else if (name == "CancelEndSession") {
        link->on_news(SessionNews::cancelled);
    }
}

void on_registered(GObject* source, GAsyncResult* result, gpointer data)
{
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
    auto* link = static_cast<std::shared_ptr<Link>*>(data);
    if (reply != nullptr) {
        const gchar* path = nullptr;
        g_variant_get(reply, "(&o)", &path);
        if ((*link)->joined)
            (*link)->path = path;
        else  // left before the answer came: leave the session again
            (*link)->tell(ManagerName, ManagerPath, "UnregisterClient", g_variant_new("(o)", path));
        g_variant_unref(reply);
    }
    release(data);
}

// The start-up id an autostarting session manager gave the program, taken out of the environment.
std::string take_startup_id()
{
    const gchar* value = g_getenv("DESKTOP_AUTOSTART_ID");
    std::string id = value != nullptr ? value : "";
    g_unsetenv("DESKTOP_AUTOSTART_ID");
    return id;
}

}  // namespace

SessionClient::SessionClient(std::shared_ptr<Link> link)
    : link_(std::move(link))
{
}

std::unique_ptr<SessionClient> SessionClient::join(const std::string& app_id, std::function<void(SessionNews)> on_news)
{
    auto link = std::make_shared<Link>();
    link->on_news = std::move(on_news);
    const std::string startup_id = take_startup_id();
    std::unique_ptr<SessionClient> client(new SessionClient(link));
    // Without a session bus GIO would try to launch one on X11: there is no session to follow.
    if (g_getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr)
        return client;
    link->bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (link->bus == nullptr)
        return client;
    // Subscribed before registering, so that no signal to the new client can come first.
    link->subscription =
        g_dbus_connection_signal_subscribe(link->bus, ManagerName, ClientInterface, nullptr, nullptr, nullptr,
                                           G_DBUS_SIGNAL_FLAGS_NONE, on_signal, share(link), release);
    g_dbus_connection_call(link->bus, ManagerName, ManagerPath, ManagerName, "RegisterClient",
                           g_variant_new("(ss)", app_id.c_str(), startup_id.c_str()), G_VARIANT_TYPE("(o)"),
                           G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, on_registered, share(link));
    return client;
}

SessionClient::~SessionClient()
{
    link_->joined = false;
    if (link_->bus == nullptr)
        return;
    g_dbus_connection_signal_unsubscribe(link_->bus, link_->subscription);
    if (!link_->path.empty()) {
        link_->tell(ManagerName, ManagerPath, "UnregisterClient", g_variant_new("(o)", link_->path.c_str()));
        // The program may be about to end: the call leaves before it does.
        g_dbus_connection_flush_sync(link_->bus, nullptr, nullptr);
    }
}

std::string SessionClient::client_path() const
{
    return link_->path;
}

}  // namespace zephrakon::platform

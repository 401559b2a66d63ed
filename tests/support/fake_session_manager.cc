/*
 * Plays the GNOME session manager on a private message bus, so that a client's registration and
 * its end-of-session handling can be tested. The constructor starts the bus, connects to it and,
 * when asked, publishes the manager object and requests its name. Client calls then arrive in
 * callbacks, which record them in the shared State that the accessors read. Signals go the other
 * way, through send, to the latest registered client. The callbacks run in the main context of the
 * thread that built the object, so that context must be iterated for calls to be answered.
 */
#include "tests/support/fake_session_manager.h"

#include <gio/gio.h>

#include "platform/process/child_process.h"
#include "tests/support/session_bus.h"

namespace zephrakon::test {
namespace {

// GDBus checks incoming calls against this description before the handler sees them, so the
// argument types here must match the format strings in on_manager_call.
constexpr const char* ManagerXml = R"(<node>
  <interface name="org.gnome.SessionManager">
    <method name="RegisterClient">
      <arg name="app_id" type="s" direction="in"/>
      <arg name="client_startup_id" type="s" direction="in"/>
      <arg name="client_id" type="o" direction="out"/>
    </method>
    <method name="UnregisterClient"><arg name="client_id" type="o" direction="in"/></method>
  </interface>
</node>)";

// The two signals with a `flags` argument are the ones for which emit() builds arguments; the
// other two carry none.
constexpr const char* ClientXml = R"(<node>
  <interface name="org.gnome.SessionManager.ClientPrivate">
    <method name="EndSessionResponse">
      <arg name="is_ok" type="b" direction="in"/>
      <arg name="reason" type="s" direction="in"/>
    </method>
    <signal name="Stop"/>
    <signal name="QueryEndSession"><arg name="flags" type="u"/></signal>
    <signal name="EndSession"><arg name="flags" type="u"/></signal>
    <signal name="CancelEndSession"/>
  </interface>
</node>)";

}  // namespace

// Callbacks receive a pointer to this object, so it must not move while they are registered; the
// unique_ptr in FakeSessionManager keeps its address fixed.
struct FakeSessionManager::State {
    std::unique_ptr<platform::ChildProcess> bus;
    std::string address;
    GDBusConnection* connection = nullptr;
    // A second connection, with a bus name of its own, opened at the first send_as_stranger.
    GDBusConnection* stranger = nullptr;
    GDBusNodeInfo* manager_info = nullptr;
    GDBusNodeInfo* client_info = nullptr;
    // 0 until the name is requested, which tells the destructor whether there is anything to give
    // up.
    guint owner = 0;
    // Turns true in a callback once the bus grants the name, so later than the request itself.
    bool named = false;
    std::vector<Registration> registrations;
    std::vector<std::string> unregistered;
    std::vector<Answer> answers;

    // Returns a new reference that the caller must release, or null on failure. The message-bus
    // flag makes the connection introduce itself to the bus and get a unique name, without which
    // it couldn't own names or be addressed there.
    [[nodiscard]] GDBusConnection* connect() const
    {
        return g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
    }

    void serve()
    {
        manager_info = g_dbus_node_info_new_for_xml(ManagerXml, nullptr);
        client_info = g_dbus_node_info_new_for_xml(ClientXml, nullptr);
        static const GDBusInterfaceVTable table{on_manager_call, nullptr, nullptr, {}};
        // The object is registered before the name is requested, so a client that sees the name
        // appear finds the object behind it.
        g_dbus_connection_register_object(connection, "/org/gnome/SessionManager", manager_info->interfaces[0], &table,
                                          this, nullptr, nullptr);
        owner = g_bus_own_name_on_connection(
            connection, "org.gnome.SessionManager", G_BUS_NAME_OWNER_FLAGS_NONE,
            [](GDBusConnection*, const gchar*, gpointer data) { static_cast<State*>(data)->named = true; }, nullptr,
            this, nullptr);
    }

    static void on_manager_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                                GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data)
    {
        auto* state = static_cast<State*>(data);
        if (g_strcmp0(method, "RegisterClient") == 0) {
            const gchar* app_id = nullptr;
            const gchar* startup_id = nullptr;
            g_variant_get(parameters, "(&s&s)", &app_id, &startup_id);
            // Numbers start at 1: with no registrations the path ends in Client1, with one in
            // Client2. Unregistering removes nothing from `registrations`, so a path is never
            // handed out twice.
            std::string path = "/org/gnome/SessionManager/Client" + std::to_string(state->registrations.size() + 1);
            static const GDBusInterfaceVTable table{on_client_call, nullptr, nullptr, {}};
            // The client object exists before the reply goes out, so the client can call it as
            // soon as it learns the path.
            g_dbus_connection_register_object(state->connection, path.c_str(), state->client_info->interfaces[0],
                                              &table, state, nullptr, nullptr);
            state->registrations.push_back({app_id, startup_id, path});
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", path.c_str()));
            return;
        }
        // UnregisterClient is the one other method the description admits, so no name check is
        // needed. `&o` borrows the text from `parameters`; emplace_back makes the copy that
        // outlasts the call.
        const gchar* path = nullptr;
        g_variant_get(parameters, "(&o)", &path);
        state->unregistered.emplace_back(path);
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }

    static void on_client_call(GDBusConnection*, const gchar*, const gchar* path, const gchar*, const gchar*,
                               GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data)
    {
        gboolean ok = FALSE;
        const gchar* reason = nullptr;
        g_variant_get(parameters, "(b&s)", &ok, &reason);
        // All client objects share this handler, and the object path tells which client answered.
        static_cast<State*>(data)->answers.push_back({path, ok == TRUE, reason});
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
};

FakeSessionManager::FakeSessionManager(const std::filesystem::path& folder, bool serve)
    : state_(std::make_unique<State>())
{
    SessionBus bus = start_session_bus(folder);
    state_->bus = std::move(bus.process);
    state_->address = std::move(bus.address);
    // A bus that didn't start leaves the object usable but with ready() false; nothing is thrown.
    if (state_->address.empty())
        return;
    state_->connection = state_->connect();
    // With `serve` false the bus runs without a session manager, and named() stays false.
    if (state_->connection != nullptr && serve)
        state_->serve();
}

FakeSessionManager::~FakeSessionManager()
{
    // Takes things down in reverse: the name first, then the connections while the bus still runs,
    // and the bus process last.
    if (state_->owner != 0)
        g_bus_unown_name(state_->owner);
    for (GDBusConnection* connection : {state_->connection, state_->stranger}) {
        if (connection != nullptr) {
            g_dbus_connection_close_sync(connection, nullptr, nullptr);
            g_object_unref(connection);
        }
    }
    for (GDBusNodeInfo* info : {state_->manager_info, state_->client_info}) {
        if (info != nullptr)
            g_dbus_node_info_unref(info);
    }
    if (state_->bus)
        state_->bus->terminate();
}

bool FakeSessionManager::ready() const
{
    // Says that the bus is reachable, not that the manager is published; named() tells that.
    return state_->connection != nullptr;
}

bool FakeSessionManager::named() const
{
    return state_->named;
}

const std::string& FakeSessionManager::address() const
{
    return state_->address;
}

const std::vector<FakeSessionManager::Registration>& FakeSessionManager::registrations() const
{
    return state_->registrations;
}

const std::vector<std::string>& FakeSessionManager::unregistered() const
{
    return state_->unregistered;
}

const std::vector<FakeSessionManager::Answer>& FakeSessionManager::answers() const
{
    return state_->answers;
}

namespace {

void emit(GDBusConnection* connection, const std::string& path, const std::string& signal, std::uint32_t flags)
{
    // "EndSession" with flags 1 carries (u) 1, while "Stop" ignores `flags` and carries nothing.
    // The new variant is floating, and the emit call takes it over.
    GVariant* arguments = signal == "QueryEndSession" || signal == "EndSession" ? g_variant_new("(u)", flags) : nullptr;
    g_dbus_connection_emit_signal(connection, nullptr, path.c_str(), "org.gnome.SessionManager.ClientPrivate",
                                  signal.c_str(), arguments, nullptr);
    // Waits until the signal is written out, so it has left this process when the call returns.
    g_dbus_connection_flush_sync(connection, nullptr, nullptr);
}

}  // namespace

void FakeSessionManager::send(const std::string& signal, std::uint32_t flags)
{
    // Before any registration there is no path to send to, so the call does nothing.
    if (!state_->registrations.empty())
        emit(state_->connection, state_->registrations.back().path, signal, flags);
}

void FakeSessionManager::send_as_stranger(const std::string& signal, std::uint32_t flags)
{
    if (state_->registrations.empty())
        return;
    // The connection is kept for later calls; after a failed attempt it is still null, and the
    // next call tries again.
    if (state_->stranger == nullptr)
        state_->stranger = state_->connect();
    if (state_->stranger != nullptr)
        emit(state_->stranger, state_->registrations.back().path, signal, flags);
}

}  // namespace zephrakon::test

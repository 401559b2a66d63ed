// The tray icon with a real tray host: a StatusNotifierWatcher on a session bus of the test's own
// (dbus-daemon), as a desktop's panel runs one. The icon registers with it, carries the window's
// tooltip as its title, its menu opens the window, and closing the window hides it to the tray.
#include <optional>

#include <gio/gio.h>
#include <gtest/gtest.h>

#include "platform/process/child_process.h"
#include "tests/platform/ui/display_fixture.h"
#include "tests/support/environment_guard.h"
#include "tests/support/fake_service.h"
#include "tests/support/session_bus.h"
#include "tests/support/temp_folder.h"
#include "window/main/main_window.h"
#include "window/main/window_start.h"

namespace zephrakon::window {
namespace {

using nlohmann::json;

constexpr const char* WatcherInterface = R"(<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>)";

// A tray host: the watcher's name on a private bus, answering on the test's GLib main context.
// Without the watcher it is a desktop's bus where no tray runs (plain GNOME).
class TrayHost {
public:
    enum class Watcher : std::uint8_t { none = 0, owned = 1 };
    // `first_lost`: the first item's registration never reaches the host, as when the indicator
    // library meets the watcher's name before its own connection is set.
    enum class Registrations : std::uint8_t { all = 0, first_lost = 1 };

    explicit TrayHost(const std::filesystem::path& folder, Watcher watcher = Watcher::owned,
                      Registrations registrations = Registrations::all)
        : lose_first_(registrations == Registrations::first_lost)
    {
        test::SessionBus bus = test::start_session_bus(folder);
        bus_ = std::move(bus.process);
        address_ = std::move(bus.address);
        if (address_.empty())
            return;
        GError* failure = nullptr;
        connection_ = g_dbus_connection_new_for_address_sync(
            address_.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &failure);
        if (connection_ == nullptr) {
            g_clear_error(&failure);
            return;
        }
        if (watcher == Watcher::none)
            return;
        info_ = g_dbus_node_info_new_for_xml(WatcherInterface, nullptr);
        static const GDBusInterfaceVTable table{call, property, nullptr, {}};
        g_dbus_connection_register_object(connection_, "/StatusNotifierWatcher", info_->interfaces[0], &table, this,
                                          nullptr, nullptr);
        owner_ = g_bus_own_name_on_connection(
            connection_, "org.kde.StatusNotifierWatcher", G_BUS_NAME_OWNER_FLAGS_NONE,
            [](GDBusConnection*, const gchar*, gpointer data) { static_cast<TrayHost*>(data)->named_ = true; }, nullptr,
            this, nullptr);
    }
    TrayHost(const TrayHost&) = delete;
    TrayHost& operator=(const TrayHost&) = delete;
    ~TrayHost()
    {
        if (held_ != nullptr)
            g_dbus_method_invocation_return_value(held_, nullptr);
        if (owner_ != 0)
            g_bus_unown_name(owner_);
        if (connection_ != nullptr) {
            g_dbus_connection_close_sync(connection_, nullptr, nullptr);
            g_object_unref(connection_);
        }
        if (info_ != nullptr)
            g_dbus_node_info_unref(info_);
        if (bus_)
            bus_->terminate();
    }

    [[nodiscard]] bool ready() const { return connection_ != nullptr; }
    // The watcher's name is ours on the bus.
    [[nodiscard]] bool named() const { return named_; }
    [[nodiscard]] const std::string& address() const { return address_; }
    // The bus name and object path of the item that registered, empty before.
    [[nodiscard]] const std::string& item_name() const { return item_name_; }
    [[nodiscard]] const std::string& item_path() const { return item_path_; }
    // Registrations the host was asked for, the lost one included.
    [[nodiscard]] int registrations() const { return registrations_; }

    // Calls a method of the item's process without blocking the loop that answers it; the reply
    // (or none for an error) arrives while the test runs the loop.
    void call_item(const std::string& path, const char* interface, const char* method, GVariant* arguments,
                   std::optional<GVariant*>& reply)
    {
        reply.reset();
        auto* box = new std::optional<GVariant*>*(&reply);
        g_dbus_connection_call(
            connection_, item_name_.c_str(), path.c_str(), interface, method, arguments, nullptr,
            G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                auto* target = static_cast<std::optional<GVariant*>**>(data);
                GVariant* value = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
                **target = value;
                delete target;
            },
            box);
    }

private:
    static void call(GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar* method,
                     GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data)
    {
        auto* host = static_cast<TrayHost*>(data);
        if (g_strcmp0(method, "RegisterStatusNotifierItem") == 0) {
            if (host->registrations_++ == 0 && host->lose_first_) {
                host->held_ = invocation;  // answered only as the host goes
                return;
            }
            const gchar* service = nullptr;
            g_variant_get(parameters, "(&s)", &service);
            // An item names either its bus name or its object path on the sender's name.
            bool path = service != nullptr && service[0] == '/';
            host->item_name_ = path ? sender : service;
            host->item_path_ = path ? service : "/StatusNotifierItem";
        }
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }

    static GVariant* property(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name, GError**,
                              gpointer data)
    {
        auto* host = static_cast<TrayHost*>(data);
        if (g_strcmp0(name, "IsStatusNotifierHostRegistered") == 0)
            return g_variant_new_boolean(TRUE);
        if (g_strcmp0(name, "ProtocolVersion") == 0)
            return g_variant_new_int32(0);
        GVariantBuilder items;
        g_variant_builder_init(&items, G_VARIANT_TYPE("as"));
        if (!host->item_name_.empty())
            g_variant_builder_add(&items, "s", (host->item_name_ + host->item_path_).c_str());
        return g_variant_builder_end(&items);
    }

    std::unique_ptr<platform::ChildProcess> bus_;
    std::string address_;
    GDBusConnection* connection_ = nullptr;
    GDBusNodeInfo* info_ = nullptr;
    guint owner_ = 0;
    bool named_ = false;
    bool lose_first_ = false;
    int registrations_ = 0;
    GDBusMethodInvocation* held_ = nullptr;
    std::string item_name_;
    std::string item_path_;
};

class TrayHostTest : public test::DisplayTest {
protected:
    // A reply's only child, as text or as an unpacked variant.
    static std::string text_of(GVariant* reply)
    {
        GVariant* boxed = nullptr;
        g_variant_get(reply, "(v)", &boxed);
        std::string text = g_variant_is_of_type(boxed, G_VARIANT_TYPE_STRING) ? g_variant_get_string(boxed, nullptr)
            : g_variant_is_of_type(boxed, G_VARIANT_TYPE_OBJECT_PATH)         ? g_variant_get_string(boxed, nullptr)
                                                                              : "";
        g_variant_unref(boxed);
        return text;
    }

    std::optional<GVariant*> get_property(TrayHost& host, const std::string& path, const char* interface,
                                          const char* name)
    {
        std::optional<GVariant*> reply;
        host.call_item(path, "org.freedesktop.DBus.Properties", "Get", g_variant_new("(ss)", interface, name), reply);
        EXPECT_TRUE(run_until([&] { return reply.has_value(); }));
        return reply;
    }

    // A shown window in `language` whose worker talks to a stand-in without projects.
    std::unique_ptr<MainWindow> open_window(const char* tag, window::UiLanguage language)
    {
        fake_ = std::make_unique<test::FakeService>(tag, [](const json& request) {
            if (request.value("method", "") == "projects.list")
                return test::result_reply_for(request, {{"projects", json::array()}});
            return test::result_reply_for(request, json::object());
        });
        environment_.set("ZEPHRAKON_INSTANCE", fake_->instance_value());
        environment_.set("XDG_RUNTIME_DIR", temp_.path().string());
        // As the program opens it: its claim on the instance, then its start-up.
        claim_ = window::claim_window_instance(temp_.path() / "data");
        EXPECT_EQ(claim_->outcome, window::WindowClaim::Outcome::ours);
        auto opened =
            window::open_main_window(*claim_, {language, window::WindowSettings{}, temp_.path() / "data", true, {}});
        EXPECT_TRUE(opened) << opened.error();
        return opened ? std::move(*opened) : nullptr;
    }

    test::TempFolder temp_;
    test::EnvironmentGuard environment_;
    std::unique_ptr<test::FakeService> fake_;   // outlives the window of each test
    std::optional<window::WindowClaim> claim_;  // likewise: the window's lock
};

TEST_F(TrayHostTest, TheIconRegistersCarriesTheTipAndItsMenuOpensTheWindow)
{
    TrayHost host(temp_.path());
    ASSERT_TRUE(host.ready()) << "dbus-daemon didn't give a bus";
    ASSERT_TRUE(run_until([&] { return host.named(); }));
    environment_.set("DBUS_SESSION_BUS_ADDRESS", host.address());
    auto shown = open_window("traywin", window::UiLanguage::english);
    auto& main = *shown;
    ASSERT_TRUE(run_until([&] { return main.tray_hosted() && !host.item_name().empty(); }));

    ASSERT_TRUE(run_until([&] { return service_ready(main.snapshot()); }));
    (void)main.native()->render();
    auto title = get_property(host, host.item_path(), "org.kde.StatusNotifierItem", "Title");
    ASSERT_TRUE(title && *title);
    EXPECT_EQ(text_of(*title), main.tray_tip());
    EXPECT_EQ(main.tray_tip().rfind("Zephrakon\n", 0), 0u) << main.tray_tip();
    g_variant_unref(*title);

    // With a tray to come back from, the window says nothing of closing, and closing hides it.
    EXPECT_EQ(main.notice(), NoticeState{});
    main.native()->close();
    ASSERT_TRUE(run_until([&] { return main.native()->show_state() == platform::ShowState::hidden; }));

    // The menu's first entry, "Open Zephrakon", brings it back.
    auto menu = get_property(host, host.item_path(), "org.kde.StatusNotifierItem", "Menu");
    ASSERT_TRUE(menu && *menu);
    auto menu_path = text_of(*menu);
    g_variant_unref(*menu);
    std::optional<GVariant*> layout;
    host.call_item(menu_path, "com.canonical.dbusmenu", "GetLayout",
                   g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0)), layout);
    ASSERT_TRUE(run_until([&] { return layout.has_value(); }));
    ASSERT_TRUE(*layout);
    // (u(ia{sv}av)): the root's children are variants of (ia{sv}av); the first is "Open Zephrakon".
    guint revision = 0;
    GVariant* root = nullptr;
    g_variant_get(*layout, "(u@(ia{sv}av))", &revision, &root);
    GVariant* children = g_variant_get_child_value(root, 2);
    ASSERT_GE(g_variant_n_children(children), 3u);
    GVariant* first_box = g_variant_get_child_value(children, 0);
    GVariant* first = g_variant_get_variant(first_box);
    gint32 open_id = 0;
    GVariant* properties = nullptr;
    g_variant_get_child(first, 0, "i", &open_id);
    properties = g_variant_get_child_value(first, 1);
    const gchar* label = nullptr;
    EXPECT_TRUE(g_variant_lookup(properties, "label", "&s", &label));
    EXPECT_STREQ(label, "Open Zephrakon");
    g_variant_unref(properties);
    g_variant_unref(first);
    g_variant_unref(first_box);
    g_variant_unref(children);
    g_variant_unref(root);
    g_variant_unref(*layout);

    std::optional<GVariant*> clicked;
    host.call_item(menu_path, "com.canonical.dbusmenu", "Event",
                   g_variant_new("(isvu)", open_id, "clicked", g_variant_new_int32(0), 0u), clicked);
    ASSERT_TRUE(run_until([&] { return main.native()->show_state() != platform::ShowState::hidden; }));
    // The reply is written into `clicked`: it must come while that is still there.
    ASSERT_TRUE(run_until([&] { return clicked.has_value(); }));
    if (*clicked)
        g_variant_unref(*clicked);
    main.native()->destroy();
}

TEST_F(TrayHostTest, AnIconWhoseRegistrationIsLostRegistersAgain)
{
    TrayHost host(temp_.path(), TrayHost::Watcher::owned, TrayHost::Registrations::first_lost);
    ASSERT_TRUE(host.ready()) << "dbus-daemon didn't give a bus";
    ASSERT_TRUE(run_until([&] { return host.named(); }));
    environment_.set("DBUS_SESSION_BUS_ADDRESS", host.address());
    auto shown = open_window("traylost", window::UiLanguage::english);
    auto& main = *shown;
    ASSERT_TRUE(run_until([&] { return main.tray_hosted() && !host.item_name().empty(); }));
    EXPECT_EQ(host.registrations(), 2);
    ASSERT_TRUE(run_until([&] { return service_ready(main.snapshot()); }));
    // The icon made again carries the window's tip too.
    auto title = get_property(host, host.item_path(), "org.kde.StatusNotifierItem", "Title");
    ASSERT_TRUE(title && *title);
    EXPECT_EQ(text_of(*title), main.tray_tip());
    g_variant_unref(*title);
    main.native()->destroy();
}

TEST_F(TrayHostTest, ABusWithoutATrayHostMakesClosingQuitAndTheWindowSaysSo)
{
    TrayHost bus(temp_.path(), TrayHost::Watcher::none);
    ASSERT_TRUE(bus.ready()) << "dbus-daemon didn't give a bus";
    environment_.set("DBUS_SESSION_BUS_ADDRESS", bus.address());
    auto shown = open_window("traynone", window::UiLanguage::arabic);
    auto& main = *shown;
    ASSERT_TRUE(run_until([&] { return !main.notice().text.empty(); }));
    EXPECT_EQ(main.notice().text,
              "لا توجد منطقة إشعارات على سطح المكتب هذا، لذا يؤدي إغلاق النافذة إلى إنهاء \u202AZephrakon\u202C.");
    EXPECT_FALSE(main.tray_hosted());
    main.native()->destroy();
}

}  // namespace
}  // namespace zephrakon::window

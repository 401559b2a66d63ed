#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zephrakon::test {

// A desktop's session manager for tests: a session bus of its own (dbus-daemon, its socket in
// `folder`) on which it owns org.gnome.SessionManager and serves the client protocol: clients
// register and leave, it sends their client objects the end-of-session signals, and it records
// their EndSessionResponse answers. It answers on the test thread's GLib main context, so the
// test runs that loop while it waits.
class FakeSessionManager {
public:
    // `serve` false: the bus only, where no session manager runs.
    explicit FakeSessionManager(const std::filesystem::path& folder, bool serve = true);
    FakeSessionManager(const FakeSessionManager&) = delete;
    FakeSessionManager& operator=(const FakeSessionManager&) = delete;
    ~FakeSessionManager();

    // The bus runs (and, when serving, the test's connection to it is up).
    [[nodiscard]] bool ready() const;
    // The manager's name is ours on the bus.
    [[nodiscard]] bool named() const;
    [[nodiscard]] const std::string& address() const;

    struct Registration {
        std::string app_id;
        std::string startup_id;
        std::string path;  // the client object made for it
    };
    [[nodiscard]] const std::vector<Registration>& registrations() const;
    // Client objects whose UnregisterClient came.
    [[nodiscard]] const std::vector<std::string>& unregistered() const;

    struct Answer {
        std::string path;  // the client object it was sent to
        bool ok = false;
        std::string reason;
    };
    [[nodiscard]] const std::vector<Answer>& answers() const;

    // Emits "QueryEndSession" or "EndSession" (with `flags`), "Stop" or "CancelEndSession" on
    // the object of the last registered client.
    void send(const std::string& signal, std::uint32_t flags = 0);
    // The same signal from another connection of the bus (any program of the user's session
    // could send one), sent before anything the manager sends after it.
    void send_as_stranger(const std::string& signal, std::uint32_t flags = 0);

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace zephrakon::test

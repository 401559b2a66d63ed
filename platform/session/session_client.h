#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zephrakon::platform {

// What the desktop's session manager tells the program about the end of the session.
enum class SessionNews : std::uint8_t {
    ending,     // the session ends (log-out, shut-down) or the manager asks the program to go: save and quit
    cancelled,  // a log-out that was asked about won't happen after all
};

// The program's place in the desktop session: a client of the session manager on the session
// bus (org.gnome.SessionManager, which GNOME, Cinnamon, MATE, Budgie and others serve). The
// manager's question whether the session may end is answered yes at once; its end (EndSession,
// or Stop) reaches `on_news` on the UI thread's GLib loop and is answered once that returns, so
// what the callback saves is on disk before the session goes on ending. Where no session bus or
// no session manager answers, nothing happens. UI thread only.
class SessionClient {
public:
    // Registers as `app_id` (the name of the program's .desktop file), with the start-up id the
    // manager gave an autostarted program (DESKTOP_AUTOSTART_ID, which is then taken out of the
    // environment so that the program's children don't claim it). The answer comes on the loop.
    [[nodiscard]] static std::unique_ptr<SessionClient> join(const std::string& app_id,
                                                             std::function<void(SessionNews)> on_news);
    SessionClient(const SessionClient&) = delete;
    SessionClient& operator=(const SessionClient&) = delete;
    // Leaves the session (UnregisterClient) when the manager had taken the program in.
    ~SessionClient();

    // The manager took the program in: its object path for the program, empty before or without one.
    [[nodiscard]] std::string client_path() const;

    struct Link;

private:
    explicit SessionClient(std::shared_ptr<Link> link);
    std::shared_ptr<Link> link_;  // shared with the bus's pending calls and the signal subscription
};

}  // namespace zephrakon::platform

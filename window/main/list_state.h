#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "window/main/main_layout.h"
#include "window/shell/ui_language.h"
#include "window/worker/command.h"
#include "window/worker/snapshot.h"

// What the main window shows of the service beyond the records: the connection banner, and the
// list's pending marks that show a change before the service confirms it. UI thread only.
namespace zephrakon::window {

struct Banner {
    std::string text;  // empty: no banner
    bool warning = false;
    bool clickable = false;
    friend bool operator==(const Banner&, const Banner&) = default;
};

[[nodiscard]] Banner connection_banner(const window::Snapshot& snapshot, window::UiLanguage language);

// The project list is in and the state is connected, not answering or stopping.
[[nodiscard]] bool service_ready(const window::Snapshot& snapshot);

// What a pending mark waits for.
enum class MarkKind : std::uint8_t { on, keep_running, download };

class ListMarks {
public:
    // The pending switch value when one is stored, else the project's own.
    [[nodiscard]] bool shown_on_state(const window::ProjectInfo& project) const;
    [[nodiscard]] bool downloading(const std::string& name) const { return downloading_.count(name) != 0; }
    // A switch value waits for the service's reply.
    [[nodiscard]] bool switch_pending(const std::string& name) const { return pending_on_.count(name) != 0; }

    // A switch click: the new value shown at once; the value to send.
    bool toggle(const window::ProjectInfo& project);
    // The pending keep-running value when one is stored, else the project's own.
    [[nodiscard]] bool shown_keep_running(const window::ProjectInfo& project) const;
    // A keep-running click, as toggle.
    bool toggle_keep_running(const window::ProjectInfo& project);
    // A download asked for: false when one runs already.
    bool start_download(const std::string& name);
    // The request that carries a mark's change was queued: the mark waits for it too.
    void sent(RequestId id, MarkKind kind, const std::string& name);
    // Finished requests end the marks that wait for no other.
    void apply_done(const std::vector<RequestId>& done);
    // A renamed project's switch and keep-running marks, and the requests they wait for, go under
    // the new name.
    void rename(const std::string& old_name, const std::string& new_name);

private:
    struct Waiting {
        MarkKind kind;
        std::string name;
    };
    // The opposite of what is shown becomes the pending value.
    bool flip(std::map<std::string, bool>& pending, const std::string& name, bool own);

    std::map<std::string, bool> pending_on_;
    std::map<std::string, bool> pending_keep_;
    std::map<RequestId, Waiting> in_flight_;
    std::set<std::string> downloading_;
};

// The badge of a row: a progress text, the download button or the state.
[[nodiscard]] RowBadge project_badge(const window::Snapshot& snapshot, const ListMarks& marks,
                                     const window::ProjectInfo& project, window::UiLanguage language);

}  // namespace zephrakon::window

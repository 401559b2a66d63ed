#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "window/main/main_layout.h"
#include "window/shell/ui_language.h"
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
    // Finished labels clear the marks of the requests they answer.
    void apply_done_labels(const std::vector<std::string>& labels);
    // A renamed project's marks go with it; requests sent under the old name still clear them.
    void rename(const std::string& old_name, const std::string& new_name);

private:
    void count(const std::string& label) { ++in_flight_[label]; }
    // The opposite of what is shown becomes the pending value; one more request under `label`.
    bool flip(std::map<std::string, bool>& pending, const std::string& name, bool own, const std::string& label);

    std::map<std::string, bool> pending_on_;
    std::map<std::string, bool> pending_keep_;
    std::map<std::string, int> in_flight_;
    std::map<std::string, std::string> renamed_;  // old name to new, while requests under it wait
    std::set<std::string> downloading_;
};

// The badge of a row: a progress text, the download button or the state.
[[nodiscard]] RowBadge project_badge(const window::Snapshot& snapshot, const ListMarks& marks,
                                     const window::ProjectInfo& project, window::UiLanguage language);

}  // namespace zephrakon::window

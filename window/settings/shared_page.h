#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/requests.h"
#include "window/panel/panel_versions.h"
#include "window/projects/missing_runtimes.h"
#include "window/settings/page_painting.h"
#include "window/settings/settings_page.h"
#include "window/worker/command.h"

// The Shared sites page: every folder of one www folder served as a site of its own. A switch
// turns them on, the line under the title says where they open (or what they need, or their
// problem), the www folder has Change… and Open, and three choice boxes pick the PHP version, the
// database and the web server. Each change goes to the service at once; the page
// shows what it sent until the request has finished. Its data comes with every snapshot.
namespace zephrakon::window {

// "<host>/<folder>/": the host of a localhost root address, else "localhost".
[[nodiscard]] std::string shared_address_pattern(const SharedSitesInfo& shared);

struct SharedSystem {
    std::function<std::optional<std::string>(platform::NativeWindow*, std::string_view title, std::string_view start)>
        pick_folder;
    std::function<bool(const std::string& folder)> show_folder;
    // A pop-up menu of the labels at a client point; the chosen index, or none.
    std::function<std::optional<std::size_t>(platform::NativeWindow*, const std::vector<std::string>& labels,
                                             std::size_t checked, int x, int y)>
        choose;
};

[[nodiscard]] SharedSystem real_shared_system(bool right_to_left);

class SharedSitesPage final : public SettingsPage {
public:
    SharedSitesPage(SettingsHost& host, SharedSystem system);

    void paint_texts(window::Canvas& canvas) override;
    void command(const SettingsItem& item) override;
    void on_snapshot(const Snapshot& snapshot, bool just_connected) override;
    [[nodiscard]] access::UiElement item_element(const SettingsItem& item) const override;
    void card_elements(std::vector<PageElement>& out) const override;

    // The switch as shown: the value sent while it is on its way, else the service's.
    [[nodiscard]] bool shown_on() const;
    // The www folder as shown.
    [[nodiscard]] std::string shown_dir() const;
    [[nodiscard]] std::size_t shown_choice(const VersionRow& row) const;
    // The line under the title: the sites' missing runtimes or their problem, else where they open.
    [[nodiscard]] std::string line_text() const;
    // The line tells a problem (drawn in the error colour).
    [[nodiscard]] bool line_is_problem() const;
    // The www folder picker (also the Folders page's "Change…").
    void change_www_folder();
    // The main window tried to put a shared.login's .env lines on the clipboard. True when this
    // page asked for them (it then tells the outcome); false leaves the telling to the caller.
    [[nodiscard]] bool env_copied(bool ok);

private:
    struct Layout {
        window::Rect title;
        window::Rect line;
        window::Rect loading;
        window::Rect toggle;
        window::Rect card;
        window::Rect heading;
        window::Rect path;
        window::Rect change;
        window::Rect open;
        std::vector<window::Rect> labels;
        std::vector<window::Rect> boxes;
        window::Rect database_card;
        window::Rect database_title;
        window::Rect database_detail;
        window::Rect copy;
    };

    std::int32_t arrange(const PageArea& area) override;
    // The database card from `y` to `card_right` (or `right`, for a long detail): its bottom.
    std::int32_t layout_database_card(std::int32_t left, std::int32_t right, std::int32_t card_right, std::int32_t y);
    void place_items() override;
    void paint_controls(window::Canvas& canvas) override;

    // Sends a change of `row` (a row's key, SwitchRow for the switch).
    void send(client::Request change, std::string_view row);
    void choose(std::size_t row);
    [[nodiscard]] std::string database_detail() const;
    void copy_env_lines();
    void paint_database_texts(window::Canvas& canvas);
    // The database card is shown: the sites are on and name a database series.
    [[nodiscard]] bool database_shown() const { return shared_.on && !shared_.database.empty(); }

    SharedSystem system_;
    SharedSitesInfo shared_;
    std::vector<VersionRow> rows_;
    SharedCardState state_;                     // the sites' state line, as the main window's card has it
    std::map<RequestId, std::string> waiting_;  // the changes out, each to the row it changes
    std::optional<bool> pending_on_;
    std::map<std::string, std::optional<std::string>> pending_;  // key to the value sent
    bool picker_open_ = false;
    bool copy_requested_ = false;      // a shared.login from here awaits its clipboard outcome
    std::uint64_t database_port_ = 0;  // 0: no server of the chosen series runs
    Layout layout_;
};

}  // namespace zephrakon::window

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "window/access/announcement.h"
#include "window/access/element_tree.h"
#include "window/firstrun/first_run_page.h"
#include "window/firstrun/update_bar.h"

// What screen readers are given of the first-run page and the update bar: their elements, with
// the page's items as targets (the main window's hit kinds), and the page's announcements. Built
// from the page's state and its last layout; UI thread.
namespace zephrakon::window {

// What the page's elements read besides the page.
struct FirstRunElementInputs {
    const FirstRunPage* page = nullptr;
    const std::vector<DownloadRow>* rows = nullptr;  // the page's download states
    int language_choice = 0;                         // as stored
    bool modal = false;                              // a picker or question of the window is open
    bool connected = false;
    std::string folder;  // the projects folder shown
};

// Adds the subtree "first-run" and replaces the tree's announcements; nothing for an empty page.
void first_run_elements(access::ElementTree& tree, const FirstRunElementInputs& in);

// The element id of the page's focused item; empty for none.
[[nodiscard]] std::string first_run_focused_id(const FirstRunElementInputs& in);

// The step, a failed list, downloads that failed or finished, the certificate step and the
// chosen folder, each with a short id; texts without direction controls.
[[nodiscard]] std::vector<access::Announcement> first_run_announcements(const FirstRunState& state,
                                                                        const std::vector<DownloadRow>& rows,
                                                                        UiLanguage language);

// "Step {0} of {1}, {2}".
[[nodiscard]] std::string step_position_text(int index, int count, std::string_view name, UiLanguage language);

// The bar's group "update" with its detail, progress and buttons; nothing while it is hidden.
void update_bar_elements(access::ElementTree& tree, const UpdateBar& bar, UiLanguage language);

}  // namespace zephrakon::window

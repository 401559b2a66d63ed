// Where Tab and Shift+Tab take the keyboard in the main window.
#include "window/main/focus_order.h"

#include <gtest/gtest.h>

namespace zephrakon::window {
namespace {

// FocusStops says which parts are on screen and how many elements the panel and the card hold. The
// search line and the settings button have no flag in it, so they close the ring at both ends:
// forward from settings comes back to search, and backward from search reaches settings.
TEST(MainKeys, TabGoesRoundEveryPartThatCanTakeTheKeyboard)
{
    // Two rows, a panel of three elements, a card of three, connected; the update bar showing.
    const FocusStops all{true, true, 3, 3, true};
    FocusStops no_bar = all;
    no_bar.update_bar = false;
    // Without projects the list and the panel drop out together, which leaves the card as the next
    // stop after the search line.
    FocusStops no_project{false, false, 0, 3, true};
    FocusStops offline = no_bar;
    // The panel and the card keep their three elements here, so a step past the card's last
    // element shows that the + New project stop alone is skipped.
    offline.new_project = false;
    // The narrow layout: the panel lies over the list.
    FocusStops narrow = no_bar;
    // The panel keeps its count, so the step after the top of the window lands in the panel and
    // not on the covered list.
    narrow.list = false;
    FocusStops no_card = no_bar;
    // A count of zero takes the card out of the round. A focus left at shared 1 still has its
    // place in the order, so the next step goes on to + New project.
    no_card.shared = 0;
    using enum FocusStop;
    // Indexes start at zero: with three panel elements, panel 1 steps to panel 2, and panel 2
    // leaves the panel. Going backwards enters a part at its last element, so shared 0 leads to
    // panel 2.
    const struct {
        const char* name;
        FocusStops stops;
        FocusPlace from;
        bool backwards;
        FocusPlace to;
    } cases[] = {
        {"the search line leads to the update bar first", all, {search, 0}, false, {update_bar, 0}},
        {"without the bar to the list", no_bar, {search, 0}, false, {list, 0}},
        {"without projects to the Shared sites card", no_project, {search, 0}, false, {shared, 0}},
        {"the bar's end leads to the list", all, {update_bar, 0}, false, {list, 0}},
        {"the list into the panel", no_bar, {list, 0}, false, {panel, 0}},
        {"along the panel", no_bar, {panel, 1}, false, {panel, 2}},
        {"the panel's end to the card", no_bar, {panel, 2}, false, {shared, 0}},
        {"without a card to + New project", no_card, {panel, 2}, false, {new_project, 0}},
        {"the card's end to + New project", no_bar, {shared, 2}, false, {new_project, 0}},
        {"+ New project to the settings button", no_bar, {new_project, 0}, false, {settings, 0}},
        {"the settings button round to the search line", no_bar, {settings, 0}, false, {search, 0}},
        {"offline the card's end skips + New project", offline, {shared, 2}, false, {settings, 0}},
        {"narrow the bar leads into the panel", narrow, {update_bar, 0}, false, {panel, 0}},
        {"back from the search line to the settings button", all, {search, 0}, true, {settings, 0}},
        {"back from + New project to the card's end", no_bar, {new_project, 0}, true, {shared, 2}},
        {"back along the card", no_bar, {shared, 2}, true, {shared, 1}},
        {"back from the card into the panel's end", no_bar, {shared, 0}, true, {panel, 2}},
        {"back from the panel to the list", no_bar, {panel, 0}, true, {list, 0}},
        {"back from the list to the update bar", all, {list, 0}, true, {update_bar, 0}},
        {"back from the list to the search line", no_bar, {list, 0}, true, {search, 0}},
        {"without projects back from the card", no_project, {shared, 0}, true, {search, 0}},
        {"a card gone counts where it stood", no_card, {shared, 1}, false, {new_project, 0}},
        {"a panel gone counts where it stood", no_card, {panel, 4}, true, {list, 0}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(next_focus_place(row.stops, row.from, row.backwards), row.to);
    }
}

}  // namespace
}  // namespace zephrakon::window

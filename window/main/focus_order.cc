/*
 * Works out the keyboard's next place from the counts passed in, without touching the window. A
 * step first tries to stay inside the current place, then walks the ring of places until one has
 * room.
 */
#include "window/main/focus_order.h"

#include <algorithm>

namespace zephrakon::window {

namespace {

// How many elements a place holds now; 0: it can't take the keyboard.
int stop_size(const FocusStops& stops, FocusStop stop)
{
    switch (stop) {
    case FocusStop::update_bar:
        return stops.update_bar ? 1 : 0;
    case FocusStop::list:
        return stops.list ? 1 : 0;
    case FocusStop::panel:
        return std::max(stops.panel, 0);
    case FocusStop::shared:
        return std::max(stops.shared, 0);
    case FocusStop::new_project:
        return stops.new_project ? 1 : 0;
    default:
        return 1;  // the search line and the settings button always can
    }
}

}  // namespace

FocusPlace next_focus_place(const FocusStops& stops, FocusPlace from, bool backwards)
{
    constexpr int count = static_cast<int>(FocusStop::settings) + 1;
    const int step = backwards ? -1 : 1;
    const int size = stop_size(stops, from.stop);
    const int inside = from.index + step;
    // An index outside the present size, left from a panel that has since shrunk, fails this test
    // and moves on to another place. With 3 elements, going forward from index 1 gives 2, and from
    // 2 leaves the panel.
    if (size > 1 && from.index >= 0 && from.index < size && inside >= 0 && inside < size)
        return {from.stop, inside};
    auto at = static_cast<int>(from.stop);
    for (int walked = 0; walked < count; ++walked) {
        // Adding count keeps the remainder from going negative: backwards from search, (0 - 1 + 7)
        // % 7 is 6, the settings button.
        at = (at + step + count) % count;
        const auto stop = static_cast<FocusStop>(at);
        if (const int next = stop_size(stops, stop); next > 0)
            return {stop, backwards ? next - 1 : 0};
    }
    return {FocusStop::search, 0};
}

}  // namespace zephrakon::window

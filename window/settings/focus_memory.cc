#include "window/settings/focus_memory.h"

#include <algorithm>

namespace zephrakon::window {

namespace {

std::int32_t index_of(const std::vector<std::string>& ids, const std::string& id)
{
    auto found = std::find(ids.begin(), ids.end(), id);
    return found == ids.end() ? -1 : static_cast<std::int32_t>(found - ids.begin());
}

}  // namespace

std::int32_t keep_focus(FocusMemory& memory, std::vector<std::string> ids, std::uint8_t page, std::int32_t focus)
{
    auto last = static_cast<std::int32_t>(ids.size()) - 1;
    bool same_page = memory.page == page;
    if (!same_page)
        memory.lost.clear();
    if (same_page && focus >= 0 && focus < static_cast<std::int32_t>(memory.ids.size())) {
        const auto focused = memory.ids[static_cast<std::size_t>(focus)];
        auto back = memory.lost.empty() || focused != memory.stand_in ? -1 : index_of(ids, memory.lost);
        if (back >= 0) {
            focus = back;
            memory.lost.clear();
        } else if (auto still = index_of(ids, focused); still >= 0) {
            focus = still;
            if (focused != memory.stand_in)
                memory.lost.clear();
        } else {
            // The nearest earlier element that is still there takes the focus.
            std::int32_t replacement = -1;
            for (auto at = focus - 1; at >= 0 && replacement < 0; --at)
                replacement = index_of(ids, memory.ids[static_cast<std::size_t>(at)]);
            focus = replacement >= 0 ? replacement : std::min(focus, last);
            if (memory.lost.empty())
                memory.lost = focused;
            memory.stand_in = focus >= 0 && focus <= last ? ids[static_cast<std::size_t>(focus)] : std::string();
        }
    }
    memory.ids = std::move(ids);
    memory.page = page;
    return std::min(focus, last);
}

}  // namespace zephrakon::window

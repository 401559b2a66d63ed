/*
 * Keeps the uninstall screen's extra choices as owned copies, so that a later list can bring new
 * texts without losing the user's ticks. Choices are matched by bit, not by position, and the
 * ticked ones are read back as one mask.
 */
#include "setup/uninstall_choices.h"

#include <algorithm>

namespace zephrakon::setup {

void UninstallChoices::replace(std::span<const ZephrakonUninstallChoice> items)
{
    // Built apart from items_, which the lookup below still needs for the old ticks.
    std::vector<UninstallChoiceState> next;
    for (const ZephrakonUninstallChoice& item : items) {
        // A null label or detail becomes an empty string.
        UninstallChoiceState state{item.bit, item.label ? item.label : "", item.detail ? item.detail : "",
                                   item.checked != 0};
        const auto before = std::find_if(items_.begin(), items_.end(),
                                         [&](const UninstallChoiceState& old) { return old.bit == item.bit; });
        if (before != items_.end())
            state.checked = before->checked;
        next.push_back(std::move(state));
    }
    items_ = std::move(next);
}

void UninstallChoices::set_checked(std::size_t index, bool checked)
{
    // An index past the end is ignored.
    if (index < items_.size())
        items_[index].checked = checked;
}

std::uint32_t UninstallChoices::ticked_bits() const
{
    // Ticked bits 1 and 4 give 5.
    std::uint32_t bits = 0;
    for (const UninstallChoiceState& item : items_)
        if (item.checked)
            bits |= item.bit;
    return bits;
}

bool choice_items(const ZephrakonUninstallChoice* items, std::int32_t count,
                  std::span<const ZephrakonUninstallChoice>& out)
{
    // Null with a count of 0 passes as an empty list; on refusal `out` is left as it was.
    if (count < 0 || (items == nullptr && count != 0))
        return false;
    out = items == nullptr ? std::span<const ZephrakonUninstallChoice>()
                           : std::span<const ZephrakonUninstallChoice>(items, static_cast<std::size_t>(count));
    return true;
}

}  // namespace zephrakon::setup

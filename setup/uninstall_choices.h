#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "setup/setup_exports.h"

// The "Also delete" choices of the uninstall screens: the window program sends them again once it
// has measured the data, with new detail lines; the ticks the user set meanwhile stay.
namespace zephrakon::setup {

struct UninstallChoiceState {
    std::uint32_t bit = 0;
    std::string label;
    std::string detail;
    bool checked = false;
};

class UninstallChoices {
public:
    // Replaces the choices by copies of `items`; a choice whose bit was there before keeps its tick.
    void replace(std::span<const ZephrakonUninstallChoice> items);
    void set_checked(std::size_t index, bool checked);
    // The OR of the ticked choices' bits.
    [[nodiscard]] std::uint32_t ticked_bits() const;
    [[nodiscard]] const std::vector<UninstallChoiceState>& items() const { return items_; }

private:
    std::vector<UninstallChoiceState> items_;
};

// The items a caller passes as (pointer, signed count): none, refusing the call, when the count is
// negative or the pointer is null with a count above 0.
[[nodiscard]] bool choice_items(const ZephrakonUninstallChoice* items, std::int32_t count,
                                std::span<const ZephrakonUninstallChoice>& out);

}  // namespace zephrakon::setup

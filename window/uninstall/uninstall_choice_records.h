#pragma once

#include <vector>

#include "setup/setup_exports.h"
#include "window/uninstall/uninstall_data.h"

// The "Also delete" choices as the setup library's uninstall window takes them. Pure; any thread.
namespace zephrakon::window {

// One record per item, in order; each points into its item's texts, so `items` must outlive them.
[[nodiscard]] std::vector<ZephrakonUninstallChoice> uninstall_choice_records(
    const std::vector<UninstallChoiceItem>& items);

}  // namespace zephrakon::window

/*
 * Turns the choice items into the setup library's flat records, borrowing each label and detail
 * through c_str() instead of copying it.
 */
#include "window/uninstall/uninstall_choice_records.h"

namespace zephrakon::window {

std::vector<ZephrakonUninstallChoice> uninstall_choice_records(const std::vector<UninstallChoiceItem>& items)
{
    std::vector<ZephrakonUninstallChoice> records;
    for (const UninstallChoiceItem& item : items)
        records.push_back({item.bit, 0, item.label.c_str(), item.detail.c_str(), item.checked ? 1 : 0, 0});
    return records;
}

}  // namespace zephrakon::window

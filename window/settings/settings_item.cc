/*
 * Maps an item's kind to its fixed name by position in a table, and builds the item's element id
 * from that name and one of its numbers.
 */
#include "window/settings/settings_item.h"

#include <array>

namespace zephrakon::window {

namespace {

// The position is the kind's number in `item_kind`: entry 51 is "folders/projects/change", as
// `folders_projects_change` is 51. A name inserted in the middle would shift the ids of the kinds
// after it, so a new one goes at the end, together with `last` and the array's size.
constexpr std::array<std::string_view, 75> KindNames = {
    "none",
    "nav",
    "runtimes/check",
    "runtimes/picker",
    "runtimes/button",
    "php/version",
    "php/runtimes",
    "php/find",
    "php/ext",
    "php/more",
    "php/edit-ini",
    "php/final-ini",
    "php/field",
    "php/reset",
    "php/discard",
    "php/save",
    "ports/choice",
    "ports/http",
    "ports/https",
    "ports/use",
    "ports/switch",
    "ports/trust",
    "ports/remove",
    "ports/open-cert",
    "db/version",
    "db/runtimes",
    "db/start",
    "db/stop",
    "db/restart",
    "db/port",
    "db/keep",
    "db/final-ini",
    "db/edit-ini",
    "db/field",
    "db/reset",
    "db/root-show",
    "db/root-copy",
    "db/new-password",
    "db/set-password",
    "db/discard",
    "db/save",
    "db/phpmyadmin",
    "apache/version",
    "apache/runtimes",
    "apache/find",
    "apache/module",
    "apache/more",
    "apache/final-conf",
    "apache/edit-conf",
    "apache/discard",
    "apache/save",
    "folders/projects/change",
    "folders/projects/open",
    "folders/projects/default",
    "folders/www/change",
    "folders/www/open",
    "folders/data/open",
    "folders/clear-logs",
    "folders/leftovers",
    "shared/switch",
    "shared/change",
    "shared/open",
    "shared/field",
    "shared/copy-env",
    "general/lang",
    "general/theme",
    "general/start",
    "general/start-mode",
    "general/close",
    "general/editor",
    "general/updates",
    "general/update-notes",
    "general/update-now",
    "general/licences",
    "general/remove",
};

}  // namespace

std::string_view item_kind_name(std::uint8_t kind)
{
    // Kind 74 is the last with a name; 75 and above give an empty view.
    return kind < KindNames.size() ? KindNames[kind] : std::string_view();
}

std::string plain_item_id(const SettingsItem& item)
{
    // Kind 0 is refused here although the table has a name for it.
    if (item.kind == item_kind::none || item.kind > item_kind::last)
        return {};
    std::string id(item_kind_name(item.kind));
    if (item.kind == item_kind::nav)
        return id + "/" + std::to_string(item.index);
    // Kind 65 with sub-index 2 gives "general/theme/2", with -1 "general/theme". `index` isn't
    // part of these ids, so items differing in it alone share one.
    if (item.sub_index >= 0)
        id += "/" + std::to_string(item.sub_index);
    return id;
}

}  // namespace zephrakon::window

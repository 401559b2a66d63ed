/*
 * Checks the text ids built from settings items: the kind's name, then a slash and the number
 * where the item carries one.
 */
#include "window/settings/settings_item.h"

#include <gtest/gtest.h>

namespace zephrakon::window {
namespace {

TEST(SettingsItem, PlainIdsFollowTheKindNames)
{
    struct Row {
        const char* name;
        SettingsItem item;
        const char* id;
    };
    // A field of -1 adds nothing to the id: {nav, 7, -1} gives "nav/7". No item and a kind beyond
    // the names both give an empty id.
    const Row rows[] = {
        {"a navigation entry", {item_kind::nav, 7, -1}, "nav/7"},
        {"a language choice", {item_kind::general_lang, -1, 2}, "general/lang/2"},
        {"a plain button", {item_kind::folders_clear_logs, -1, -1}, "folders/clear-logs"},
        {"the last kind", {item_kind::general_remove, -1, -1}, "general/remove"},
        {"no item", {item_kind::none, -1, -1}, ""},
        {"past the table", {75, -1, -1}, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(plain_item_id(row.item), row.id);
    }
    // Literal numbers pin the table's order, so an entry inserted before these fails here.
    EXPECT_EQ(item_kind_name(16), "ports/choice");
    EXPECT_EQ(item_kind_name(41), "db/phpmyadmin");
}

}  // namespace
}  // namespace zephrakon::window

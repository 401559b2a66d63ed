#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What the user can point at or focus in the settings window: a kind, an index and a sub-index.
// Every kind has a fixed name, the stem of its element id. Pure values; any thread.
namespace zephrakon::window {

struct SettingsItem {
    std::uint8_t kind = 0;        // 0 none; see ItemKind
    std::int32_t index = -1;      // the page of a navigation entry, a runtime group; -1 for none
    std::int32_t sub_index = -1;  // a choice or row inside the item; -1 for none
    friend bool operator==(const SettingsItem&, const SettingsItem&) = default;
};

// The kinds, in the order of the name table. The server pages' kinds (5 to 50) keep their
// numbers for the pages that bring them.
namespace item_kind {
inline constexpr std::uint8_t none = 0;
inline constexpr std::uint8_t nav = 1;
inline constexpr std::uint8_t runtimes_check = 2;
inline constexpr std::uint8_t runtimes_picker = 3;
inline constexpr std::uint8_t runtimes_button = 4;
inline constexpr std::uint8_t folders_projects_change = 51;
inline constexpr std::uint8_t folders_projects_open = 52;
inline constexpr std::uint8_t folders_projects_default = 53;
inline constexpr std::uint8_t folders_www_change = 54;
inline constexpr std::uint8_t folders_www_open = 55;
inline constexpr std::uint8_t folders_data_open = 56;
inline constexpr std::uint8_t folders_clear_logs = 57;
inline constexpr std::uint8_t folders_leftovers = 58;
inline constexpr std::uint8_t shared_switch = 59;
inline constexpr std::uint8_t shared_change = 60;
inline constexpr std::uint8_t shared_open = 61;
inline constexpr std::uint8_t shared_field = 62;
inline constexpr std::uint8_t shared_copy_env = 63;
inline constexpr std::uint8_t general_lang = 64;
inline constexpr std::uint8_t general_theme = 65;
inline constexpr std::uint8_t general_start = 66;
inline constexpr std::uint8_t general_start_mode = 67;
inline constexpr std::uint8_t general_close = 68;
inline constexpr std::uint8_t general_editor = 69;
inline constexpr std::uint8_t general_updates = 70;
inline constexpr std::uint8_t general_update_notes = 71;
inline constexpr std::uint8_t general_update_now = 72;
inline constexpr std::uint8_t general_licences = 73;
inline constexpr std::uint8_t general_remove = 74;
inline constexpr std::uint8_t last = 74;
}  // namespace item_kind

// "nav", "runtimes/check", ... "general/remove"; empty past the table.
[[nodiscard]] std::string_view item_kind_name(std::uint8_t kind);

// The element id of an item whose id needs no page data: "nav/<index>" for a navigation entry,
// else the stem, with "/<sub-index>" when the sub-index is 0 or more. Empty for kind 0 or a kind
// past the table.
[[nodiscard]] std::string plain_item_id(const SettingsItem& item);

}  // namespace zephrakon::window

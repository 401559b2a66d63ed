#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/text_measure.h"
#include "window/access/element_tree.h"
#include "window/projects/missing_runtimes.h"
#include "window/shell/rect.h"
#include "window/shell/ui_fonts.h"
#include "window/shell/ui_language.h"

// The Shared sites card at the foot of the project list: its switch, folder icon, title, state
// badge and line, chips, the action that fits the state (open the address, download what is
// missing, or the download's progress), "Open folder" and the settings gear. Where they lie,
// what a point hits, the keyboard's order, and the card's elements. Client pixels of a
// left-to-right layout.
namespace zephrakon::window {

enum class SharedAction : std::uint8_t { none = 0, open = 1, download = 2, installing = 3 };

// The card's hit kinds, beside the main window's own.
enum class SharedHitKind : std::uint8_t {
    nothing = 0,
    card = 32,
    switch_button = 33,
    action = 34,
    open_folder = 35,
    gear = 36,
};

struct SharedCardSource {
    Rect list;  // the project list's rectangle
    std::int32_t dpi = 96;
    window::SharedCardState state;
    std::string progress;        // the download's progress text under "_shared"
    bool install_asked = false;  // a download was asked for, not yet reported
    bool connected = false;
    bool runtimes_read = false;
    std::vector<window::MissingRuntime> missing;
    window::UiLanguage language = window::UiLanguage::english;
};

struct SharedCard {
    Rect card;  // empty: no card
    Rect switch_rect;
    Rect folder_icon;
    Rect title;
    Rect badge;
    std::string badge_text;
    Rect state_line;
    std::vector<Rect> chips;
    SharedAction action = SharedAction::none;
    Rect action_rect;
    std::string action_text;
    Rect open_folder;
    Rect gear;
};

[[nodiscard]] SharedCard shared_card_model(const SharedCardSource& source, platform::TextMeasure& measure,
                                           const UiFonts& fonts, bool right_to_left);

[[nodiscard]] SharedHitKind shared_hit_test(const SharedCard& card, std::int32_t x, std::int32_t y);

// The switch, the action while it opens or downloads, the folder and the gear.
[[nodiscard]] std::vector<SharedHitKind> shared_focus_order(const SharedCard& card);

// What a key does while the card has the keyboard.
enum class SharedKeyAction : std::uint8_t { none, moved, to_search, to_list, activate, close_panel, refresh };

// `focus` is clamped into `order` first; Tab and Shift+Tab, Left and Right (mirrored in a
// right-to-left language) move it without leaving the order, except Tab on the last element,
// which leaves for the search box; Up goes back to the list.
[[nodiscard]] SharedKeyAction shared_key_action(const std::vector<SharedHitKind>& order, int& focus, std::uint32_t key,
                                                bool shift, bool right_to_left);

// The card's accessible name: "Shared sites", on or off, the state unless it repeats the switch,
// the chips, the action's text and the state line.
[[nodiscard]] std::string shared_card_name(const window::SharedCardState& state, bool on, const std::string& end_text,
                                           window::UiLanguage language);

// The card's group "shared" with its switch, action, folder and gear; nothing without a card.
void shared_elements(window::access::ElementTree& tree, const SharedCard& card, const window::SharedCardState& state,
                     bool on, bool connected, window::UiLanguage language);

}  // namespace zephrakon::window

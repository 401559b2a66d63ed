#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "window/access/element_tree.h"
#include "window/main/list_state.h"
#include "window/main/main_hit_test.h"
#include "window/main/main_view.h"
#include "window/panel/shared_card.h"
#include "window/shell/canvas.h"

// The Shared sites card at the foot of the main window's list: its model before each paint, its
// painting, its clicks and keys, the switch as asked for until the service answers, and where the
// keyboard is on it. UI thread only.
namespace zephrakon::window {

// What the card asks of the window around it.
struct SharedSitesHooks {
    std::function<bool()> covered;  // the wizard lies over the list
    std::function<void()> dismiss_error;
    std::function<void(const std::string& folder)> explore_folder;
    std::function<void()> open_settings;  // on the settings window's Shared sites page
};

class MainSharedSites {
public:
    // `marks` are the list's: a download of the shared runtimes is marked there.
    MainSharedSites(MainView& view, ListMarks& marks, SharedSitesHooks hooks);

    // The card shows: the service is ready, the shared state read, no wizard over the list.
    [[nodiscard]] bool shown() const;
    // The switch as asked for, else as the service has it.
    [[nodiscard]] bool switch_on() const;
    // The card's model for this paint (empty while the metrics say it doesn't show).
    void build();
    // `focus_marks`: the keyboard's focus ring shows.
    void paint(Canvas& canvas, int pass, bool focus_marks) const;
    // The card's item under (x, y, already mirrored); nothing when none.
    [[nodiscard]] HitTarget hit(std::int32_t x, std::int32_t y) const;
    // A click on one of the card's items (or the keyboard's activation of it); repaints.
    void act(HitKind kind);
    // A click: the keyboard goes to the item clicked, then it acts.
    void click(HitKind kind);
    // A key while the card has the keyboard: the card's own moves and activation are done; the
    // rest (leaving for the search line or the list, closing the panel, refreshing) is the
    // window's.
    [[nodiscard]] SharedKeyAction key(std::uint32_t key);
    // The card's address in the browser, when it is one of ours.
    void open_in_browser() const;
    // After each snapshot: the answered switch requests end the asked-for value.
    void on_snapshot();
    // The card's elements in the window's element tree; none without a card.
    void add_elements(access::ElementTree& tree) const;

    [[nodiscard]] const SharedCard& card() const { return card_; }
    // The card is there to take the keyboard.
    [[nodiscard]] bool present() const { return card_.card.width() > 0; }
    [[nodiscard]] bool focused() const { return focused_; }
    [[nodiscard]] int focus_index() const { return focus_; }
    [[nodiscard]] std::vector<SharedHitKind> focus_order() const { return shared_focus_order(card_); }
    // The keyboard goes to the card's element at `index` of its focus order.
    void focus_at(int index);
    // The keyboard goes to that item, when the card has it; false when not.
    bool focus_item(HitKind kind);
    void drop_focus() { focused_ = false; }

private:
    MainView& view_;
    ListMarks& marks_;
    SharedSitesHooks hooks_;
    SharedCard card_;
    std::optional<bool> pending_on_;  // the switch as asked for, until answered
    std::set<RequestId> pending_;     // switch requests not yet answered
    bool focused_ = false;            // the card has the keyboard
    int focus_ = 0;                   // its element's place in the card's focus order
};

}  // namespace zephrakon::window

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "window/access/ui_element.h"
#include "window/settings/settings_elements.h"
#include "window/settings/settings_host.h"
#include "window/settings/settings_item.h"
#include "window/shell/canvas.h"
#include "window/shell/edit_box.h"
#include "window/shell/rect.h"
#include "window/shell/ui_text_id.h"
#include "window/worker/snapshot.h"

// One page of the settings window. The frame owns the pages, lists them in the navigation column
// in the order of their numbers, and asks the current one for its layout, its items (the focus
// order after the navigation entries), its two paint layers and its commands. The base keeps what
// the page's last layout placed: its items with their rectangles and edit lines, and its cards,
// which it paints under the page's controls and lists as groups; so a page arranges its cards and
// places what is in them. A new page is a class implementing the hooks, added to
// make_settings_pages. UI thread only.
namespace zephrakon::window {

// Where the page lays out, in client pixels: its left and right edges and its top, already moved
// up by the scroll position.
struct PageArea {
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t top = 0;
};

// A card of a page: the panel under a group of its controls. Its element is a group named by the
// headings inside it, with the id of the page's card prefix and `name`.
struct PageCard {
    std::string name;
    window::Rect rect;
};

// Why a page is left: the page's leave check may refuse and act later (a save that goes first).
enum class LeaveReason : std::uint8_t { close_window = 1, switch_page = 2 };

class SettingsPage {
public:
    // `card_prefix` begins the element ids of the page's cards.
    SettingsPage(SettingsHost& host, std::uint8_t number, UiTextId title, std::string_view card_prefix)
        : host_(host)
        , number_(number)
        , title_(title)
        , card_prefix_(card_prefix)
    {
    }
    SettingsPage(const SettingsPage&) = delete;
    SettingsPage& operator=(const SettingsPage&) = delete;
    virtual ~SettingsPage() = default;

    // The page number: the navigation order and the number in "nav/<number>".
    [[nodiscard]] std::uint8_t number() const { return number_; }
    // The navigation label and the page title.
    [[nodiscard]] UiTextId title() const { return title_; }

    // Lays the page out from nothing; answers the bottom of its content in client pixels.
    std::int32_t layout(const PageArea& area);
    // Appends the page's items in focus order, as the last layout placed them.
    void items(std::vector<SettingsItem>& out) const;
    // The rectangle of one of the page's items; empty when the last layout didn't place it.
    [[nodiscard]] window::Rect item_rect(const SettingsItem& item) const;
    // The shapes (before Canvas::end): the cards, then the page's controls over them; clipped to
    // the page area by the frame, as the texts are.
    void paint_shapes(window::Canvas& canvas);
    virtual void paint_texts(window::Canvas& canvas) = 0;
    // A click, Enter or Space, or an invoke from a screen reader.
    virtual void command(const SettingsItem& item) = 0;

    // The page is shown (also when the window opens on it).
    virtual void on_entry() { }
    // F5 while the page is shown.
    virtual void reload() { }
    // True when the page may be left now.
    [[nodiscard]] virtual bool may_leave(LeaveReason) { return true; }
    // Every forwarded snapshot, also while another page is shown; `just_connected` when the
    // service has just become reachable.
    virtual void on_snapshot(const Snapshot&, bool /*just_connected*/) { }
    // The window is going.
    virtual void on_destroy() { }
    // The text of one of the page's edit lines changed (its control id).
    virtual void on_edit_change(std::int32_t /*control_id*/) { }
    // The edit line an item owns, which takes the keyboard when the focus moves onto the item;
    // null for the items without one.
    [[nodiscard]] virtual EditBox* item_line(const SettingsItem& /*item*/) const { return nullptr; }

    // The element id of an item: plain_item_id unless the page names its list items by data.
    [[nodiscard]] virtual std::string element_id(const SettingsItem& item) const { return plain_item_id(item); }
    // The element of an item, without target; a nameless one takes its name from the texts
    // painted inside it. Its rectangle is the item's, or, when the page gives one, the item's
    // joined with it: a description painted beside the item is then read as the item's help.
    [[nodiscard]] virtual access::UiElement item_element(const SettingsItem& item) const;
    // The caption drawn on an item whose name says the same in its own words (a reset link's
    // "Reset"): it isn't read again as the item's help. Empty for none.
    [[nodiscard]] virtual std::string item_caption(const SettingsItem& item) const
    {
        (void)item;
        return {};
    }
    // What the pointer's tooltip over the item says; empty for none.
    [[nodiscard]] virtual std::string item_tooltip(const SettingsItem& item) const
    {
        (void)item;
        return {};
    }
    // The page's cards as group elements with their rectangles, marked as containers; a page adds
    // elements of its own that belong with them (runtime rows, progress bars).
    virtual void card_elements(std::vector<PageElement>& out) const;
    // What the element tree is made of besides the painted texts: the cards, then one element
    // per placed item that has no edit line (a line is read through itself), with its target.
    [[nodiscard]] std::vector<PageElement> tree_elements() const;

protected:
    // Works out the page's rectangles from nothing; answers the bottom of its content.
    virtual std::int32_t arrange(const PageArea& area) = 0;
    // Places the items and cards of what `arrange` worked out, items in focus order.
    virtual void place_items() = 0;
    // An item with its rectangle, next in the focus order.
    void place(const SettingsItem& item, const window::Rect& rect);
    // An item next in the focus order if the layout gave it a rectangle.
    void place_shown(std::uint8_t kind, const window::Rect& rect, std::int32_t sub_index = -1);
    // A card, painted in the order placed; one with an empty rectangle is listed as no group.
    void place_card(std::string_view name, const window::Rect& rect);
    // The page's own shapes, over its cards.
    virtual void paint_controls(window::Canvas& canvas) = 0;

    SettingsHost& host_;

private:
    struct PlacedItem {
        SettingsItem item;
        window::Rect rect;
    };

    std::uint8_t number_;
    UiTextId title_;
    std::string card_prefix_;
    std::vector<PlacedItem> items_;
    std::vector<PageCard> cards_;
};

}  // namespace zephrakon::window

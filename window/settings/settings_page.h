#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "window/access/ui_element.h"
#include "window/settings/settings_host.h"
#include "window/settings/settings_item.h"
#include "window/shell/canvas.h"
#include "window/shell/rect.h"
#include "window/shell/ui_text_id.h"
#include "window/worker/snapshot.h"

// One page of the settings window. The frame owns the pages, lists them in the navigation column
// in the order of their numbers, and asks the current one for its layout, its items (the focus
// order after the navigation entries), its two paint layers and its commands. A new page is a
// class implementing this interface, added to make_settings_pages. UI thread only.
namespace zephrakon::window {

// Where the page lays out, in client pixels: its left and right edges and its top, already moved
// up by the scroll position.
struct PageArea {
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t top = 0;
};

// Why a page is left: the page's leave check may refuse and act later (a save that goes first).
enum class LeaveReason : std::uint8_t { close_window = 1, switch_page = 2 };

class SettingsPage {
public:
    explicit SettingsPage(SettingsHost& host)
        : host_(host)
    {
    }
    SettingsPage(const SettingsPage&) = delete;
    SettingsPage& operator=(const SettingsPage&) = delete;
    virtual ~SettingsPage() = default;

    // The page number: the navigation order and the number in "nav/<number>".
    [[nodiscard]] virtual std::uint8_t number() const = 0;
    // The navigation label and the page title.
    [[nodiscard]] virtual UiTextId title() const = 0;

    // Lays the page out from nothing; answers the bottom of its content in client pixels.
    virtual std::int32_t layout(const PageArea& area) = 0;
    // Appends the page's items in focus order; items without a rectangle are left out.
    virtual void items(std::vector<SettingsItem>& out) const = 0;
    // The rectangle of one of the page's items; empty when it has none.
    [[nodiscard]] virtual window::Rect item_rect(const SettingsItem& item) const = 0;
    // The shapes (before Canvas::end) and the texts, clipped to the page area by the frame.
    virtual void paint_shapes(window::Canvas& canvas) = 0;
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

    // The element id of an item: plain_item_id unless the page names its list items by data.
    [[nodiscard]] virtual std::string element_id(const SettingsItem& item) const { return plain_item_id(item); }
    // The element of an item, without rectangle or target; a nameless one takes its name from
    // the texts painted inside it.
    [[nodiscard]] virtual access::UiElement item_element(const SettingsItem& item) const;
    // What the pointer's tooltip over the item says; empty for none.
    [[nodiscard]] virtual std::string item_tooltip(const SettingsItem& item) const
    {
        (void)item;
        return {};
    }
    // The page's cards as group elements with their rectangles; they take their names from the
    // headings inside them.
    virtual void card_elements(std::vector<access::UiElement>& out) const { (void)out; }

protected:
    SettingsHost& host_;
};

}  // namespace zephrakon::window

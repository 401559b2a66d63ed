#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "window/main/list_keys.h"
#include "window/main/list_state.h"
#include "window/main/main_layout.h"
#include "window/main/main_view.h"
#include "window/shell/edit_box.h"
#include "window/shell/scroll_bar.h"

// The main window's project list: the search line and what it matches, the rows laid out for a
// paint, the list's scroll and scroll bar, the keyboard's row, and the pending marks that show a
// change before the service confirms it. UI thread only.
namespace zephrakon::window {

// What the list asks of the window around it.
struct ListHooks {
    // A rename, removal or backup of the project is on its way: its switch waits.
    std::function<bool(const std::string& name)> busy;
    std::function<void()> dismiss_error;
};

class MainList {
public:
    MainList(MainView& view, ListHooks hooks);

    [[nodiscard]] const std::vector<RowLayout>& rows() const { return rows_; }
    // Indices into the snapshot's projects of the rows the search shows, in order.
    [[nodiscard]] const std::vector<std::size_t>& visible() const { return visible_; }
    [[nodiscard]] ListMarks& marks() { return marks_; }
    [[nodiscard]] const ListMarks& marks() const { return marks_; }
    // The keyboard's row and whether the window's focus rings show (they are the window's, kept here).
    [[nodiscard]] ListFocus& focus() { return focus_; }
    [[nodiscard]] const ListFocus& focus() const { return focus_; }
    [[nodiscard]] std::int32_t scroll() const { return scroll_; }
    [[nodiscard]] ScrollBar& scroll_bar() { return bar_; }
    [[nodiscard]] const ScrollBar& scroll_bar() const { return bar_; }
    [[nodiscard]] const std::string& search_text() const { return search_text_; }
    [[nodiscard]] EditBox& search_line() { return search_; }

    // The visible row that shows the project, -1 when none does.
    [[nodiscard]] int row_of(const std::string& name) const;
    // The focused row's project, empty when no row has the keyboard.
    [[nodiscard]] std::string focused_name() const;
    // The rows for this paint; none while the service's list isn't shown.
    void build_rows();
    // The snapshot or the search changed: the rows that match, the focus and scroll kept in range.
    void apply_search();
    // The search line's text changed: the list shows what matches it, from the top.
    void on_search_changed();
    void set_scroll(std::int32_t offset);
    // The scroll that brings the focused row into view, without a repaint.
    void scroll_to_focused();
    // Makes the visible row of that project the focused one and scrolls it into view; false when
    // no visible row shows it.
    bool focus_row_of(const std::string& name);
    // After a snapshot: the keyboard stays on the row of `name` (none when it isn't shown).
    void refocus(const std::string& name);
    // A switch click: the new value shows at once and is sent.
    void toggle(const std::string& name);
    // The row's download button: the project's missing runtimes are fetched.
    void install_missing(const std::string& name);

    // The search line's GTK entry, made once after the first paint: `keys` sees its keys first.
    // True when it was made now.
    bool make_search_line(std::int32_t control_id, const Font& font, std::function<bool(std::uint64_t)> keys);
    // True once when the search line isn't made yet: the window posts the message that makes it.
    [[nodiscard]] bool ask_search_line();
    // The window went: the search line with it (its text is kept for the next one).
    void drop_search_line();
    // The first-run page hides the search line; true when that changed.
    bool hide_search(bool hidden);
    void place_search_line();
    // The wizard lies over the list: no rows this paint.
    void clear_rows() { rows_.clear(); }

private:
    [[nodiscard]] const ProjectInfo* changeable(const std::string& name) const;

    MainView& view_;
    ListHooks hooks_;
    ListMarks marks_;
    EditBox search_;
    std::string search_text_;
    bool search_asked_ = false;   // the search line's entry is on its way after the first paint
    bool search_hidden_ = false;  // the first-run page has the window
    std::vector<std::size_t> visible_;
    std::vector<RowLayout> rows_;
    std::int32_t scroll_ = 0;
    ScrollBar bar_;
    ListFocus focus_;
};

}  // namespace zephrakon::window

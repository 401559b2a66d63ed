#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/native_window.h"

namespace zephrakon::platform {

// The dialog messages, numbered as the window code knows them.
inline constexpr std::uint32_t WM_INITDIALOG = 0x0110;  // the items exist; set their texts now
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;  // also Escape and the close box
inline constexpr std::uint16_t BN_CLICKED = 0;

// The item styles the dialogs use.
inline constexpr std::uint32_t WS_TABSTOP = 0x00010000;
inline constexpr std::uint32_t WS_BORDER = 0x00800000;
inline constexpr std::uint32_t BS_DEFPUSHBUTTON = 0x0001;
inline constexpr std::uint32_t BS_OWNERDRAW = 0x000B;  // drawn as the danger button: red, white text
inline constexpr std::uint32_t BS_AUTOCHECKBOX = 0x0003;
inline constexpr std::uint32_t BS_TOP = 0x0400;
inline constexpr std::uint32_t BS_MULTILINE = 0x2000;
inline constexpr std::uint32_t ES_LOWERCASE = 0x0010;
inline constexpr std::uint32_t ES_AUTOHSCROLL = 0x0080;
inline constexpr std::uint32_t SS_NOPREFIX = 0x0080;
inline constexpr std::uint32_t SS_EDITCONTROL = 0x2000;

// A progress item is the toolkit's progress bar: a share of 0 to 1, or a bar that keeps moving
// while the share isn't known.
enum class DialogItemKind : std::uint8_t { button = 0x80, edit = 0x81, label = 0x82, progress = 0x90 };

// One control of a dialog, in dialog units (a quarter of the dialog font's average character
// width across, an eighth of its height down).
struct DialogItem {
    int id = 0;
    DialogItemKind kind = DialogItemKind::label;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::uint32_t style = 0;
};

// A dialog built in memory: its size in dialog units, its reading direction and its items in
// tab order. Texts are set by the dialog procedure.
struct DialogTemplate {
    int width = 0;
    int height = 0;
    bool right_to_left = false;  // the layout is mirrored and texts read right to left
    std::vector<DialogItem> items;

    void begin(int dialog_width, int dialog_height, bool mirrored)
    {
        width = dialog_width;
        height = dialog_height;
        right_to_left = mirrored;
        items.clear();
    }
    void add_item(int id, DialogItemKind kind, int x, int y, int item_width, int item_height, std::uint32_t style)
    {
        items.push_back({id, kind, x, y, item_width, item_height, style});
    }
};

// What a dialog procedure can do with its dialog while it runs.
class DialogHost {
public:
    virtual ~DialogHost() = default;
    virtual void set_caption(std::string_view text) = 0;
    virtual void set_item_text(int id, std::string_view text) = 0;
    [[nodiscard]] virtual std::string item_text(int id) const = 0;
    [[nodiscard]] virtual bool checked(int id) const = 0;
    virtual void set_checked(int id, bool on) = 0;
    virtual void enable_item(int id, bool on) = 0;
    [[nodiscard]] virtual bool item_enabled(int id) const = 0;
    // Shows or hides an item; a hidden item takes no input.
    virtual void show_item(int id, bool on) = 0;
    virtual void focus_item(int id) = 0;
    // The item that has the keyboard; 0 when none does.
    [[nodiscard]] virtual int focused_item() const = 0;
    // The name and help text screen readers give an item (its accessible object's name and
    // description): an edit line isn't named by the label beside it.
    // Hosts without a screen to read do nothing.
    virtual void set_item_access(int /*id*/, std::string_view /*name*/, std::string_view /*help*/) { }
    [[nodiscard]] virtual std::pair<std::string, std::string> item_access(int /*id*/) const { return {}; }
    // Selects all of an edit item's text.
    virtual void select_all(int id) = 0;
    virtual void set_max_length(int id, int characters) = 0;
    // A progress item's share done, 0 to 1; none moves the bar on to show that work goes on.
    virtual void set_progress(int id, std::optional<double> fraction) = 0;
    // The button that Enter presses.
    virtual void set_default(int id) = 0;
    // The item's text in the dialog font at weight 600 and 4/3 of its height.
    virtual void set_heading(int id) = 0;
    // The item's text colour; none puts the theme's back.
    virtual void set_item_colour(int id, std::optional<std::uint32_t> colour) = 0;
    virtual void beep() = 0;
    // Ends the dialog; run_modal_dialog answers `result`.
    virtual void end(int result) = 0;
    // The dialog's own window, for synthetic input in tests; null while there is none.
    [[nodiscard]] virtual NativeWindow* window() = 0;
};

// Called with WM_INITDIALOG once the items exist, WM_COMMAND (item id | notification << 16:
// BN_CLICKED for a button, EN_CHANGE for an edit), WM_TIMER of the dialog window's timers and
// WM_DESTROY. A click reaches the procedure from the dialog's own loop, after the toolkit's
// handler has returned. Tab and Shift+Tab move through the WS_TABSTOP items in template order.
using DialogProc =
    std::function<std::int64_t(DialogHost& host, std::uint32_t message, std::uint64_t wparam, std::int64_t lparam)>;

// Shows the dialog modal over `owner` (may be null) and runs its own loop until the procedure
// ends it. The answer is the result given to end(), or -1 when the dialog couldn't be made.
[[nodiscard]] int run_modal_dialog(NativeWindow* owner, const DialogTemplate& dialog, const DialogProc& procedure);

// The innermost dialog that run_modal_dialog shows now; null when none. For tests, which answer
// a dialog that a window opened itself. UI thread only.
[[nodiscard]] DialogHost* shown_dialog();

}  // namespace zephrakon::platform

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/text_measure.h"
#include "platform/ui/window_messages.h"
#include "window/settings/settings_item.h"
#include "window/shell/theme_palette.h"
#include "window/shell/ui_fonts.h"
#include "window/shell/ui_language.h"
#include "window/shell/window_settings.h"
#include "window/worker/snapshot.h"

namespace zephrakon::platform {
class NativeWindow;
}  // namespace zephrakon::platform

// What the settings window's frame offers its pages: sizes, fonts and colours, the service, the
// notice, the pointer and focus state, modal pickers and the main window. UI thread only.
namespace zephrakon::window {

class ServiceWorker;

// Posted to the settings window by a page's edit line for Ctrl+Tab: wParam 1 goes to the
// previous page (Shift was down), 0 to the next.
inline constexpr std::uint32_t SwitchPageMessage = platform::WM_APP + 32;
// Posted the same way for Tab: wParam 1 moves the focus back (Shift was down), 0 on.
inline constexpr std::uint32_t StepFocusMessage = platform::WM_APP + 34;

// What the General page tells the main window (the result message's wParam).
enum class SettingsResult : std::uint8_t {
    language = 0,
    theme = 1,
    close_quits = 2,
    start_in_tray = 3,
    code_editor = 4,
    remove_program = 5,
    install_update = 6,
};

class SettingsHost {
public:
    virtual ~SettingsHost() = default;

    [[nodiscard]] virtual UiLanguage language() const = 0;
    [[nodiscard]] virtual bool right_to_left() const = 0;
    // The client area's width, the axis the canvas mirrors a right-to-left window around.
    [[nodiscard]] virtual std::int32_t client_width() const = 0;
    // A length in 96-dpi units at the window's DPI.
    [[nodiscard]] virtual std::int32_t scale(std::int32_t length) const = 0;
    [[nodiscard]] virtual float scale_f(float length) const = 0;
    [[nodiscard]] virtual std::int32_t dpi() const = 0;
    [[nodiscard]] virtual const window::UiFonts& fonts() const = 0;
    [[nodiscard]] virtual platform::TextMeasure& measure() = 0;
    [[nodiscard]] virtual const window::Palette& palette() const = 0;
    // A text that reads left to right even in a right-to-left window (paths, versions, ports).
    [[nodiscard]] virtual std::string ltr_text(std::string_view text) const = 0;

    // The last forwarded snapshot had the service connected.
    [[nodiscard]] virtual bool connected() const = 0;
    // Null once the main window's worker is gone.
    [[nodiscard]] virtual ServiceWorker* worker() = 0;
    // The window for pickers and dialogs; null without one.
    [[nodiscard]] virtual platform::NativeWindow* native() = 0;
    [[nodiscard]] virtual const std::optional<std::filesystem::path>& data_folder() const = 0;

    virtual void show_notice(std::string_view text, bool error) = 0;
    virtual void clear_notice() = 0;
    virtual void relayout() = 0;
    virtual void repaint() = 0;
    virtual void scroll_to(std::int32_t position) = 0;
    [[nodiscard]] virtual std::int32_t scroll_position() const = 0;
    virtual void open_page(std::uint8_t page) = 0;
    [[nodiscard]] virtual std::uint8_t current_page() const = 0;
    // The page the last switch asked for, also while the page being left keeps it for a save.
    [[nodiscard]] virtual std::uint8_t requested_page() const { return current_page(); }

    // The pointer is over the item.
    [[nodiscard]] virtual bool hot(const SettingsItem& item) const = 0;
    // The item has the keyboard focus and its ring shows.
    [[nodiscard]] virtual bool focus_ring_visible(const SettingsItem& item) const = 0;

    // A question or picker of the window is open.
    [[nodiscard]] virtual bool modal_open() const = 0;
    virtual void begin_modal() = 0;
    // After the picker closed: false when the window went meanwhile or the program quits now, so
    // the answer is dropped.
    [[nodiscard]] virtual bool end_modal() = 0;
    // A leave question's Save held the window's close back and the save went through: the close
    // goes on (soon, on the window's loop), and so does the quit that asked for it, if one did.
    virtual void close_after_save() = 0;

    // The copy of the window settings the General page edits.
    [[nodiscard]] virtual WindowSettings& window_settings() = 0;
    // Tells the main window (the result message).
    virtual void post_result(SettingsResult what, std::int64_t value) = 0;
    [[nodiscard]] virtual const Snapshot& snapshot() const = 0;
};

}  // namespace zephrakon::window

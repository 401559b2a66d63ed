#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/text_measure.h"
#include "window/firstrun/download_samples.h"
#include "window/firstrun/update_bar_model.h"
#include "window/shell/canvas.h"
#include "window/shell/rect.h"
#include "window/shell/theme_palette.h"
#include "window/shell/ui_fonts.h"

// The bar across the main window's page while the service downloads an update of the program or
// has one ready: its layout, painting, buttons and keys. The window holds one and feeds it each
// snapshot's status. UI thread only.
namespace zephrakon::window {

// The buttons; the numbers are the main window's hit kinds.
enum class UpdateButton : std::uint8_t { none = 0, notes = 48, cancel = 49, later = 50, now = 51 };

struct UpdateBarLayout {
    UpdateBarMode mode = UpdateBarMode::hidden;
    Rect bar;
    Rect icon;
    Rect title;
    Rect detail;
    Rect track;
    Rect notes;
    Rect cancel;
    Rect later;
    Rect now;
};

// What the bar's buttons and keys ask of the window.
class UpdateBarHost {
public:
    virtual ~UpdateBarHost() = default;
    [[nodiscard]] virtual bool downloading_and_connected() const = 0;
    virtual void cancel_update() = 0;
    virtual void update_now() = 0;
    virtual void open_notes(const std::string& address) = 0;
    virtual void show_notice(const std::string& text, bool error) = 0;
    // Tab past the last button (`tab`): the keyboard goes on to the window's next place; Escape
    // or Down: to the project list.
    virtual void focus_after_bar(bool tab) = 0;
    // Shift+Tab before the first button.
    virtual void focus_before_bar() = 0;
    virtual void repaint() = 0;
};

enum class UpdateBarKey : std::uint8_t { tab, back_tab, activate, escape, left, right, other };

class UpdateBar {
public:
    explicit UpdateBar(UpdateBarHost& host)
        : host_(host)
    {
    }

    // Each snapshot: samples the download, and tells of a newly ready version. `hidden` is true
    // while something else (the first-run page) has the window. Answers the text to announce.
    [[nodiscard]] std::optional<std::string> take_status(const client::UpdateStatus& status, bool hidden,
                                                         std::int64_t now, const std::string& today,
                                                         UiLanguage language);
    [[nodiscard]] UpdateBarMode mode() const { return mode_; }
    [[nodiscard]] const client::UpdateStatus& status() const { return status_; }
    [[nodiscard]] const UpdateBarLayout& layout() const { return layout_; }
    [[nodiscard]] UpdateBarTexts texts(UiLanguage language) const;

    void lay_out(std::int32_t width, std::int32_t dpi, const UiFonts& fonts, platform::TextMeasure& measure,
                 UiLanguage language);
    void paint(Canvas& canvas, const Palette& palette, const UiFonts& fonts, std::int32_t dpi, UpdateButton hot,
               bool focus_shown, UiLanguage language, int pass) const;
    [[nodiscard]] std::vector<UpdateButton> buttons() const;
    [[nodiscard]] UpdateButton hit(std::int32_t x, std::int32_t y) const;
    void press(UpdateButton button, const std::string& today, UiLanguage language);
    // True when the key was the bar's.
    bool key(UpdateBarKey key, bool right_to_left, const std::string& today, UiLanguage language);
    // Focuses the first (or last) button; false when there is none.
    bool focus(bool last);
    // Focuses that button; false (the focus unchanged) when the bar doesn't show it. None drops the
    // bar's focus.
    bool focus_on(UpdateButton button);
    [[nodiscard]] UpdateButton focused() const;
    [[nodiscard]] const std::optional<LaterChoice>& later() const { return later_; }

private:
    UpdateBarHost& host_;
    client::UpdateStatus status_;
    UpdateBarMode mode_ = UpdateBarMode::hidden;
    std::optional<LaterChoice> later_;
    DownloadSamples samples_;
    UpdateBarLayout layout_;
    int focus_ = -1;  // into buttons(), -1 for none
    std::string today_;
};

}  // namespace zephrakon::window

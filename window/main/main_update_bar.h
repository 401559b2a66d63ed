#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "window/firstrun/update_bar.h"
#include "window/main/main_hit_test.h"
#include "window/main/main_view.h"
#include "window/shell/canvas.h"

// The update bar below the main window's top bar: the window's side of its host, and the steps
// of the window's painting, pointer, keys and snapshots that hand over to it. UI thread only.
namespace zephrakon::window {

// What the bar asks of the window around it.
struct UpdateBarHooks {
    // Something else has the window: the first-run page, the wizard, a quit, a lost service.
    std::function<bool()> hidden;
    std::function<void(const std::string& text, bool error)> notice;
    // Reads a text out to screen readers once.
    std::function<void(const std::string& text)> announce;
    // The cancel is sent: the window's copy of the update's state says idle until the next snapshot.
    std::function<void()> cancelled;
    // "Update now" (the bar's or the settings window's): the update run starts.
    std::function<void()> update_now;
    // The keyboard leaves the bar: past its last button with Tab (`tab`), else to the list.
    std::function<void(bool tab)> focus_after;
    // The keyboard leaves the bar before its first button, for the search line.
    std::function<void()> focus_before;
};

class MainUpdateBar final : public UpdateBarHost {
public:
    MainUpdateBar(MainView& view, UpdateBarHooks hooks);

    [[nodiscard]] UpdateBar& bar() { return bar_; }
    [[nodiscard]] const UpdateBar& bar() const { return bar_; }
    // After each snapshot the window took over.
    void on_snapshot();
    // The bar's layout for this paint; true when it shows.
    bool lay_out();
    void paint(Canvas& canvas, int pass);
    // The bar's button under (x already mirrored), as the window's hit kind; nothing when none.
    [[nodiscard]] HitKind hit(std::int32_t x, std::int32_t y) const;
    void press(HitKind kind);
    // A key while a bar button has the focus; true when the bar took it.
    bool key(std::uint32_t key, bool shift);

    // UpdateBarHost.
    [[nodiscard]] bool downloading_and_connected() const override;
    void cancel_update() override;
    void update_now() override;
    void open_notes(const std::string& address) override;
    void show_notice(const std::string& text, bool error) override;
    void focus_after_bar(bool tab) override;
    void focus_before_bar() override;
    void repaint() override;

private:
    // The snapshot's update status, hidden or not; a newly ready version is announced.
    void take_status(bool hidden);

    MainView& view_;
    UpdateBarHooks hooks_;
    UpdateBar bar_;
};

}  // namespace zephrakon::window

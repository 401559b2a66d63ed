#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "window/firstrun/first_run_host.h"
#include "window/firstrun/first_run_state.h"
#include "window/worker/snapshot.h"

// The first-run page's flow: the rule that opens it, each item and what activating it does, the
// keyboard focus, and the service's answers taken from each snapshot. The page's layout is
// first_run_layout.h, its painting first_run_painter.h. UI thread only.
namespace zephrakon::window {

enum class FirstRunKey : std::uint8_t { none, next, previous, activate, enter, page_up, page_down };

class FirstRunPage {
public:
    // Both outlive the page; `snapshot` is the window's copy, replaced in place.
    FirstRunPage(FirstRunHost& host, const Snapshot& snapshot);

    [[nodiscard]] FirstRunState& state() { return state_; }
    [[nodiscard]] const FirstRunState& state() const { return state_; }
    [[nodiscard]] bool open() const { return state_.open; }
    [[nodiscard]] UiLanguage language() const { return host_.language(); }

    // The opening rule, after window creation and every applied snapshot.
    void check(bool first_run_done, bool forced, bool quitting);
    void open_page(UiLanguage system_language);
    // Closes the page and records that the first run is done; nothing when it is closed.
    void finish();
    void click(const FirstRunTarget& target);
    void key(FirstRunKey key, std::int32_t page_step);
    // The focusable items of the current state, in focus order, from the last layout.
    [[nodiscard]] std::vector<FirstRunTarget> controls() const;
    // Focuses that control and scrolls it into view.
    void focus(std::size_t index);
    [[nodiscard]] int focus_index() const;
    // After each layout: a focus that vanished moves to the next remaining item, else the one before.
    void keep_focus();
    [[nodiscard]] std::string footer_note() const;
    [[nodiscard]] std::vector<DownloadRow> download_states() const;
    [[nodiscard]] std::string folder_text() const;
    void scroll_to(std::int32_t offset);

    // The service's answers: before check, with each snapshot taken over. Takes the page's own
    // folder result out of `snapshot`.
    void apply_results(Snapshot& snapshot);
    // Asks for the cached runtime list while the Runtimes step waits for it.
    void request_list();
    void download_and_continue();
    void show_ready();
    // The authority step, on the message post_trust sent.
    void trust_ca();
    void pick_folder();

private:
    void primary();
    // Scrolls so that `rect` (of the last layout) lies inside the view, with a small gap.
    void scroll_into_view(Rect rect);
    void apply_runtime_list(const Snapshot& snapshot);
    void apply_web_results(const Snapshot& snapshot);
    void apply_folder_result(Snapshot& snapshot);

    FirstRunHost& host_;
    const Snapshot& snapshot_;
    FirstRunState state_;
};

}  // namespace zephrakon::window

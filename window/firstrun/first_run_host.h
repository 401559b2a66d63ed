#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "window/firstrun/runtime_choices.h"
#include "window/shell/ui_language.h"

// What the first-run page asks of the main window that holds it: the service worker's requests,
// the window's notices, pickers and settings. The window implements it once; tests fake it.
namespace zephrakon::window {

// What adding the authority to the browsers' databases gave.
struct TrustOutcome {
    bool trusted = false;
    bool said_no = false;
    std::string error;     // when not trusted
    std::string browsers;  // the browsers that hold it now: "Chromium, Firefox"
};

class FirstRunHost {
public:
    virtual ~FirstRunHost() = default;
    // A worker exists and its last snapshot is connected.
    [[nodiscard]] virtual bool connected() const = 0;
    [[nodiscard]] virtual bool has_worker() const = 0;
    [[nodiscard]] virtual UiLanguage language() const = 0;
    // The modal flag: a picker or question of the main window is open.
    [[nodiscard]] virtual bool modal() const = 0;
    // The stored language choice (0 the system's, 1 English, 2 Arabic, 3 Central Kurdish).
    [[nodiscard]] virtual int language_choice() const = 0;
    virtual void load_runtime_list(bool refresh) = 0;
    virtual void install_runtimes(std::string_view label, const std::vector<RuntimeRequest>& requests) = 0;
    // The worker's web settings exchange named `label` ("first-run-ca", ...): its request id,
    // which its result names in a later snapshot; 0 when nothing was sent.
    virtual std::uint64_t web_settings(std::string_view label) = 0;
    virtual void cancel_job(std::int64_t id) = 0;
    // The folder change's request id, which its result names in a later snapshot; 0 when nothing was sent.
    virtual std::uint64_t change_projects_folder(const std::string& folder) = 0;
    // Stores the language choice and applies it (the window may be made again).
    virtual void choose_language(int choice) = 0;
    // The folder picker: no value when it couldn't open, empty when cancelled.
    [[nodiscard]] virtual std::optional<std::string> pick_folder(std::string_view title, const std::string& start) = 0;
    virtual void show_notice(const std::string& text, bool error) = 0;
    // Sets first_run_done and writes window.json; the writer's error text when that failed.
    [[nodiscard]] virtual std::optional<std::string> save_first_run_done() = 0;
    virtual void open_wizard() = 0;
    virtual void add_existing_folder() = 0;
    // Runs the authority step on the next turn of the loop (the window's own message).
    virtual void post_trust() = 0;
    [[nodiscard]] virtual TrustOutcome trust_ca(const std::vector<std::uint8_t>& der) = 0;
    virtual void repaint() = 0;
    // The page is opening: the window closes what it would cover and leave running (the
    // new-project wizard, an open project panel, its PHP tab left without asking). Nothing by
    // default.
    virtual void page_opening() { }
    // The page is closing: a drag of its scroll bar ends. Nothing by default.
    virtual void page_closing() { }
};

}  // namespace zephrakon::window

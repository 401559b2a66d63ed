#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "window/panel/panel_tabs.h"
#include "window/panel/php_card.h"
#include "window/panel/php_edits.h"
#include "window/shell/edit_box.h"
#include "window/shell/ui_language.h"
#include "window/worker/snapshot.h"

// The project panel's PHP tab: the project's own extension and php.ini changes as the user edits
// them, the series' settings read to show the defaults, the edit lines of the typed settings, the
// save and its reply, and the question before unsaved changes are left. It reaches the service
// and the screen only through its hooks. UI thread only.
namespace zephrakon::window {

// What waits for the tab to be left: a tab switch, another project, the panel's closing, or the
// program's end.
enum class LeaveKind : std::uint8_t { none = 0, switch_tab = 1, select_project = 2, close_panel = 3, quit = 4 };

struct LeaveAction {
    LeaveKind kind = LeaveKind::none;
    PanelTab tab = PanelTab::general;
    std::string name;
    friend bool operator==(const LeaveAction&, const LeaveAction&) = default;
};

// The answers of the three-way question.
enum class SaveAnswer : std::uint8_t { save = 0, dont_save = 1, cancel = 2 };

struct PhpTabHooks {
    // Each sends its request and returns its id, which its result names in a later snapshot (0
    // when nothing was sent).
    std::function<std::uint64_t(const std::string& series, const std::string& name)> read_card;
    std::function<std::uint64_t(const std::string& name, nlohmann::json params)> save;
    std::function<SaveAnswer(const std::string& question)> ask;
    // Makes the edit line's control (none in tests); the key handler goes to `on_key`.
    std::function<void(EditBox& box, std::int32_t control_id)> make_box;
    // Gives the keyboard back to the main window.
    std::function<void()> focus_window;
};

// The edit lines' control ids start here, one per box.
inline constexpr std::int32_t FirstPhpEditId = 2000;

class PhpTab {
public:
    explicit PhpTab(PhpTabHooks hooks)
        : hooks_(std::move(hooks))
    {
    }
    PhpTab(const PhpTab&) = delete;
    PhpTab& operator=(const PhpTab&) = delete;

    // Opens the tab on the project: its saved changes, its series, the series' card asked for
    // (now when connected, else once connected) unless it was read already.
    void open(const window::ProjectInfo& project, const window::RuntimeInfo& installed, bool connected,
              window::UiLanguage language);
    // Sends the card request that waited for the connection.
    void load_waiting(bool connected);
    // The next opening reads the card again.
    void forget_card();
    // Closes without asking: the edit lines go; the card stays.
    void close();
    // The window that held the edit lines is gone: they go, the edits stay.
    void drop_lines();
    // The lines made again in a new window (a new language).
    void remake_lines(window::UiLanguage language);

    // May the tab be left? `asking` puts the question when changes are unsaved. Answers true when
    // it was left (closed); false keeps it, and with "Save" the action waits for the save's reply
    // (pending_action). A quit asked for while the question was up is acted on with the answer:
    // saved first, or at once without saving; answers Quit through `quit`.
    [[nodiscard]] bool leave(bool asking, const LeaveAction& action, window::UiLanguage language, bool connected,
                             bool& quit);
    // The program wants to end: true when the question is up (the quit waits for its answer).
    [[nodiscard]] bool hold_quit();

    // Commands of the tab's elements.
    void reset();
    void discard();
    // Starts a save; false when none could start (the status says why).
    [[nodiscard]] bool save(bool connected, window::UiLanguage language);
    void toggle_extension(const std::string& name);
    void choose_line_value(std::size_t line, const std::string& value);
    // The text of line `line` changed (an edit line's EN_CHANGE, or a test).
    void line_typed(std::size_t line, const std::string& text);
    // The line of an edit line's control id; none for another id.
    [[nodiscard]] std::optional<std::size_t> line_of_control(std::int32_t control_id) const;

    // A new snapshot's PHP results; answers the action to carry out after a save that the leave
    // question waited for. Failures of saves the tab no longer waits for go to `notices`.
    [[nodiscard]] std::optional<LeaveAction> apply_results(const std::vector<window::RequestResult>& results,
                                                           window::UiLanguage language,
                                                           std::vector<std::string>& notices);
    // Takes over a change another program made to the project's file, while nothing is edited.
    void sync(const window::ProjectInfo& project, window::UiLanguage language);
    // The project was renamed: the tab and its card stay with it under the new name. Replies to
    // requests sent under the old name are still the tab's own.
    void rename_project(const std::string& old_name, const std::string& new_name);

    [[nodiscard]] bool active() const { return active_; }
    [[nodiscard]] bool changed() const;
    [[nodiscard]] bool saving() const { return saving_; }
    [[nodiscard]] bool loading() const { return loading_; }
    [[nodiscard]] bool question_open() const { return question_open_; }
    [[nodiscard]] const std::string& project() const { return name_; }
    [[nodiscard]] const std::string& series() const { return series_; }
    [[nodiscard]] const PhpCard* card() const { return card_ ? &*card_ : nullptr; }
    [[nodiscard]] const PhpEdits& edits() const { return edits_; }
    [[nodiscard]] const PhpEdits& saved() const { return saved_; }
    [[nodiscard]] const std::string& new_line() const { return new_line_; }
    [[nodiscard]] const std::string& status() const { return status_; }
    [[nodiscard]] bool status_error() const { return status_error_; }
    [[nodiscard]] const std::string& problem_key() const { return problem_key_; }
    [[nodiscard]] const std::vector<std::string>& line_names() const { return line_names_; }
    [[nodiscard]] bool reset_enabled() const;
    // The edit line of line `line`; none for display_errors or an index out of range.
    [[nodiscard]] EditBox* box_at(std::size_t line) const;
    // Each line's text as a line without an edit line shows it.
    [[nodiscard]] std::string line_value(std::size_t line) const;
    // What an empty edit line stands for, greyed in it and read as its help: "name = value" on the
    // line that adds a setting, else "Default (<the series' value>)", or "default" without one.
    [[nodiscard]] std::string line_placeholder(std::size_t line, window::UiLanguage language) const;

private:
    void request_card(bool connected);
    void rebuild_lines(window::UiLanguage language);
    void fill_boxes(window::UiLanguage language);
    void set_readonly(bool on);
    bool apply_save_result(const window::RequestResult& result, window::UiLanguage language);
    void apply_card_result(const window::RequestResult& result, window::UiLanguage language);
    void set_status(std::string text, bool error);

    PhpTabHooks hooks_;
    bool active_ = false;
    std::string name_;                // the project the tab is open on
    std::string series_;              // empty when no PHP serves it
    std::optional<PhpCard> card_;     // the series' settings last read
    std::string load_name_;           // the card request's project, wanted or under way
    std::string load_series_;         // and its series
    std::uint64_t card_request_ = 0;  // the card request under way; 0 when none
    std::uint64_t save_request_ = 0;  // the save under way; 0 when none
    bool load_waiting_ = false;       // sent once connected
    bool loading_ = false;            // a card request is under way
    bool saving_ = false;             // a save is under way
    PhpEdits saved_;                  // the baseline, as the project's file holds it
    PhpEdits edits_;                  // as the user has them
    std::string new_line_;            // the "name = value" line
    std::string status_;              // "Saved.", or why not
    bool status_error_ = false;
    std::string problem_key_;              // the refused line's name, " " for the typed one
    std::vector<std::string> line_names_;  // the last is always the empty name
    std::vector<std::unique_ptr<EditBox>> boxes_;
    std::vector<int> line_box_;   // per line its box, or -1
    bool leave_pending_ = false;  // an action waits for the save
    LeaveAction leave_action_;
    bool question_open_ = false;
    bool quit_after_question_ = false;
    window::UiLanguage language_ = window::UiLanguage::english;
};

// The tab's title line as the page shows it and a screen reader reads it: "PHP settings" and the
// card's version, "Loading…" while it is read, or the note that the project has no PHP.
[[nodiscard]] std::string php_title_line(const PhpTab& tab, window::UiLanguage language);

}  // namespace zephrakon::window

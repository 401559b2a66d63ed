// The PHP tab's replies and its leaving: the card and save results of a new snapshot, changes
// made to the project's file elsewhere, and the question before unsaved changes are left.
#include <algorithm>

#include "window/panel/php_tab.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using window::UiTextId;

namespace {

// The settings window's own requests.
constexpr std::string_view SettingsLabel = "_settings";

}  // namespace

// Returns true when the tab is closed or wasn't open, so the caller can go on with the action;
// false means the tab stays for now. quit is set only when a quit held during the question may go
// ahead.
bool PhpTab::leave(bool asking, const LeaveAction& action, window::UiLanguage language, bool connected, bool& quit)
{
    quit = false;
    if (!active_)
        return true;
    // A second question or a leave in the middle of a save is refused; the running one decides.
    if (asking && (saving_ || question_open_))
        return false;
    // Without a question to ask, the tab closes at once and unsaved edits go with it.
    if (!asking || !changed() || !hooks_.ask) {
        close();
        return true;
    }
    // Set around the call because hold_quit() reads it while the question is still on screen.
    question_open_ = true;
    auto answer = hooks_.ask(window::ui_text_format(language, UiTextId::save_php_changes, {name_}));
    question_open_ = false;
    // A quit asked for meanwhile goes with the answer: Cancel keeps the tab and the program.
    bool quitting = std::exchange(quit_after_question_, false) && answer != SaveAnswer::cancel;
    // A held quit replaces the action first asked for, so it is also what gets stored if the save
    // has to wait for its reply.
    auto wanted = quitting ? LeaveAction{LeaveKind::quit, PanelTab::general, {}} : action;
    // The tab can be closed while the question is open; then the answer has nothing left to act
    // on, but a held quit still counts.
    if (!active_) {
        quit = quitting;
        return true;
    }
    if (answer == SaveAnswer::cancel)
        return false;
    if (answer == SaveAnswer::save) {
        if (!save(connected, language))
            return false;
        // The save was sent and its reply is awaited. The action is kept, and apply_results()
        // hands it back once the save succeeds.
        if (saving_) {
            leave_pending_ = true;
            leave_action_ = wanted;
            return false;
        }
    }
    close();
    quit = quitting;
    return true;
}

// True means the quit is held and the caller must not quit now; leave() picks it up after the
// answer.
bool PhpTab::hold_quit()
{
    if (!question_open_)
        return false;
    quit_after_question_ = true;
    return true;
}

// Returns the action stored by leave() when the awaited save has succeeded and closed the tab,
// otherwise nothing.
std::optional<LeaveAction> PhpTab::apply_results(const std::vector<window::RequestResult>& results,
                                                 window::UiLanguage language, std::vector<std::string>& notices)
{
    for (const auto& result : results) {
        if (result.label == SettingsLabel)
            continue;
        if (!result.saving) {
            // Zero stands for no card request, so a result numbered 0 can't match by chance.
            bool card = card_request_ != 0 && result.request == card_request_;
            if (card && (result.series.empty() || result.series == load_series_))
                apply_card_result(result, language);
            continue;
        }
        // The reply to the tab's own save, even when its project was renamed meanwhile.
        bool ours = active_ && saving_ && save_request_ != 0 && result.request == save_request_;
        if (ours) {
            // Copied first, because apply_save_result() clears the member on failure and closes
            // the tab on success.
            auto action = leave_action_;
            if (apply_save_result(result, language))
                return action;
        } else if (!result.error.empty()) {
            // Failed saves that aren't the tab's current one become notices, as the tab's status
            // line isn't about them.
            notices.push_back(
                window::ui_text_format(language, UiTextId::main_couldnt_change, {result.label, result.error}));
        }
    }
    return std::nullopt;
}

// Returns true only when the save succeeded and a leave was waiting for it; the tab is closed by
// then.
bool PhpTab::apply_save_result(const window::RequestResult& result, window::UiLanguage language)
{
    saving_ = false;
    set_readonly(false);
    if (!result.result || !result.error.empty()) {
        // A failed save calls off the leave, so the edits stay open for correction.
        leave_pending_ = false;
        leave_action_ = {};
        // The name typed in the new line is added, so an error about it can be matched too.
        auto names = line_names_;
        if (auto split = split_ini_line(new_line_))
            names.push_back(split->first);
        auto key = problem_setting_key(result.error, names);
        bool listed = std::find(line_names_.begin(), line_names_.end(), key) != line_names_.end();
        // A key outside the listed lines becomes a single space, which the painter matches with
        // the line that has no name.
        problem_key_ = listed ? key : " ";
        set_status(window::ui_text_format(language, UiTextId::couldnt_save, {result.error}), true);
        return false;
    }
    if (auto project = window::read_project_detail(*result.result, language); !project.name.empty())
        saved_ = new_php_edits(project);
    edits_ = saved_;
    new_line_.clear();
    problem_key_.clear();
    set_status(std::string(window::ui_text(language, UiTextId::php_saved)), false);
    rebuild_lines(language);
    if (!leave_pending_)
        return false;
    close();
    return true;
}

void PhpTab::apply_card_result(const window::RequestResult& result, window::UiLanguage language)
{
    loading_ = false;
    // Cleared on success and failure alike, so the same request isn't applied twice.
    card_request_ = 0;
    if (!result.result || !result.error.empty()) {
        auto series = load_series_;
        load_name_.clear();
        if (active_)
            set_status(window::ui_text_format(language, UiTextId::couldnt_read_settings_php, {series, result.error}),
                       true);
        return;
    }
    auto card = client::read_php_series_card(*result.result);
    // A card for another series than the one last asked for is dropped, and the card held so far
    // stays.
    if (!card.valid || card.series != load_series_)
        return;
    card_ = std::move(card);
    if (active_)
        rebuild_lines(language);
}

// Takes over changes made to the project elsewhere, but only while there are no unsaved edits and
// no save under way, so the user's typing isn't overwritten.
void PhpTab::sync(const window::ProjectInfo& project, window::UiLanguage language)
{
    if (!active_ || saving_ || changed() || project.name != name_)
        return;
    auto edits = new_php_edits(project);
    if (edits == saved_)
        return;
    // The copy has to come before the move on the next line, which empties edits.
    saved_ = edits;
    edits_ = std::move(edits);
    rebuild_lines(language);
}

}  // namespace zephrakon::window

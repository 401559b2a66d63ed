// The flows the server pages share: F5, a reconnected service, the leave question and what a
// Save holds back.
#include "window/servers/server_page.h"

#include <utility>

namespace zephrakon::window {

void ServerPage::reload()
{
    if (!has_changes() && !busy())
        read_again();
}

void ServerPage::on_snapshot(const Snapshot& snapshot, bool just_connected)
{
    bool changed = read_snapshot(snapshot);
    if (just_connected && shown() && !loaded() && !busy())
        read_again();
    if (changed) {
        host_.relayout();
        host_.repaint();
    }
}

void ServerPage::on_edit_change(std::int32_t control_id)
{
    const auto* line = line_of(control_id);
    if (line != nullptr && !line->setting_text())
        line_changed(control_id, *line);
}

bool ServerPage::may_leave(LeaveReason reason)
{
    auto next = reason == LeaveReason::close_window ? AfterSave::close : AfterSave::open_page;
    if (!ask_before(next, {}))
        return false;
    on_left();
    drop_lines();
    return true;
}

bool ServerPage::ask_before(AfterSave next, const std::string& target)
{
    if (!has_changes())
        return true;
    if (question_open_ || busy() || host_.modal_open() || !ask_)
        return false;
    auto page = host_.requested_page();
    question_open_ = true;
    host_.begin_modal();
    auto answer = ask_(leave_question());
    question_open_ = false;
    if (!host_.end_modal())
        return false;
    if (answer == LeaveAnswer::save) {
        if (save()) {
            after_save_ = next;
            after_save_page_ = page;
            after_save_target_ = target;
        }
        return false;
    }
    if (answer != LeaveAnswer::dont_save)
        return false;
    discard();
    return true;
}

void ServerPage::save_done()
{
    auto next = std::exchange(after_save_, AfterSave::nothing);
    if (next == AfterSave::close)
        host_.close_after_save();
    else if (next == AfterSave::open_page)
        host_.open_page(after_save_page_);
    else if (next == AfterSave::show_other && !after_save_target_.empty())
        show_other(std::exchange(after_save_target_, {}));
}

}  // namespace zephrakon::window

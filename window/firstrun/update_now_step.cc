/*
 * Decides whether a press of Update now counts: the window's blocks come first, then the package,
 * and last a folder still moving to the Trash.
 */
#include "window/firstrun/update_now_step.h"

namespace zephrakon::window {

UpdateNowStep update_now_step(const UpdateNowWindow& window, const client::UpdateStatus& status)
{
    if (window.closing || !window.worker || window.job_dialog || window.settings_question)
        return UpdateNowStep::ignored;
    if (status.state != client::UpdateState::ready || status.file.empty())
        return UpdateNowStep::ignored;
    return window.trash_moving ? UpdateNowStep::wait_for_trash : UpdateNowStep::start;
}

}  // namespace zephrakon::window

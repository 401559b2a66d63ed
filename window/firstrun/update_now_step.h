#pragma once

#include <cstdint>

#include "client/update_status.h"

// Whether Update now may start the update run, from what the window is doing.
namespace zephrakon::window {

// What the window is doing when Update now is pressed: each of these holds the update back.
struct UpdateNowWindow {
    bool closing = false;            // quitting, or removing the program
    bool worker = false;             // the service worker exists
    bool job_dialog = false;         // a backup or restore question or job dialog shows
    bool settings_question = false;  // the settings window asks something or shows a picker
    bool trash_moving = false;       // a project's folder is still on its way to the Trash
};
// Ignored: nothing happens; wait_for_trash: the window says to try again once the folder is in
// the Trash; start: the update run may start with the status's package.
enum class UpdateNowStep : std::uint8_t { ignored, wait_for_trash, start };
[[nodiscard]] UpdateNowStep update_now_step(const UpdateNowWindow& window, const client::UpdateStatus& status);

}  // namespace zephrakon::window

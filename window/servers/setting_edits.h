#pragma once

#include <functional>
#include <string>

#include "window/settings/settings_host.h"

// The Discard of the server pages whose setting lines a save can refuse (PHP, Database). UI thread.
namespace zephrakon::window {

// Drops the unsaved `edits` and the mark of the setting a refused save named (`error_key`, with
// its message under the line), puts the saved values back into the lines through `refill` and
// shows the page again. Nothing while a save is out.
template <typename Edits>
void discard_setting_edits(SettingsHost& host, bool saving, Edits& edits, std::string& error_key,
                           std::string& error_text, const std::function<void()>& refill)
{
    if (saving)
        return;
    edits = {};
    error_key.clear();
    error_text.clear();
    refill();
    host.relayout();
    host.repaint();
}

}  // namespace zephrakon::window

#pragma once

#include <functional>
#include <string>

#include "window/settings/settings_host.h"

// The Discard of the server pages whose setting lines a save can refuse (PHP, Database). UI thread.
namespace zephrakon::window {

// The setting a refused save named, and the refusal's message, shown under that setting's line.
struct RefusedSetting {
    std::string key;
    std::string message;

    void clear()
    {
        key.clear();
        message.clear();
    }
};

// Drops the unsaved `edits` and the mark of the setting a refused save named, puts the saved
// values back into the lines through `refill` and shows the page again. Nothing while a save is
// out.
template <typename Edits>
void discard_setting_edits(SettingsHost& host, bool saving, Edits& edits, RefusedSetting& refused,
                           const std::function<void()>& refill)
{
    if (saving)
        return;
    edits = {};
    refused.clear();
    refill();
    host.relayout();
    host.repaint();
}

}  // namespace zephrakon::window

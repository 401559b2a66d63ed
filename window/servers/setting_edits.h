#pragma once

#include <functional>
#include <string>

#include "window/settings/settings_host.h"
#include "window/shell/rect.h"

// The setting lines of the server pages whose saves can refuse one (PHP, Database): their
// rectangles, the refused setting and Discard. UI thread.
namespace zephrakon::window {

// One setting's place in a grid of lines: its label, its edit line or choice, and Reset beside
// the label while the value differs from the saved one (empty otherwise).
struct SettingLineRects {
    window::Rect label;
    window::Rect field;
    window::Rect reset;
};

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

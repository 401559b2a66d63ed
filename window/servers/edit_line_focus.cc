#include "window/servers/edit_line_focus.h"

#include "platform/ui/native_window.h"
#include "platform/ui/window_messages.h"

namespace zephrakon::window {

void take_focus_from_lines(SettingsHost& host, std::initializer_list<const EditBox*> lines)
{
    auto* native = host.native();
    if (native == nullptr)
        return;
    for (const auto* line : lines) {
        if (line != nullptr && line->control() != nullptr && line->control()->has_focus()) {
            native->focus();
            return;
        }
    }
}

void pass_key_to_window(SettingsHost& host, std::uint64_t key)
{
    auto* native = host.native();
    if (native == nullptr)
        return;
    // Posted: the key may switch the page, which destroys the line whose handler runs now. The
    // modifiers are read while the line's key event is still the current one.
    if (key == platform::VK_TAB && platform::modifier_held(platform::VK_CONTROL) &&
        !platform::modifier_held(platform::VK_MENU)) {
        (void)native->post_target().post(SwitchPageMessage, platform::modifier_held(platform::VK_SHIFT) ? 1 : 0, 0);
        return;
    }
    native->focus();
    if (key == platform::VK_TAB && !platform::modifier_held(platform::VK_MENU)) {
        (void)native->post_target().post(StepFocusMessage, platform::modifier_held(platform::VK_SHIFT) ? 1 : 0, 0);
        return;
    }
    (void)native->post_target().post(platform::WM_KEYDOWN, key, 0);
}

}  // namespace zephrakon::window

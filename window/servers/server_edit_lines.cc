#include "window/servers/server_edit_lines.h"

#include "platform/ui/native_window.h"

namespace zephrakon::window {

void make_server_edit_line(SettingsHost& host, EditBox& box, std::int32_t control_id, KeyCallback key)
{
    auto* native = host.native();
    if (native == nullptr)
        return;
    box.create(*native, control_id, host.fonts().regular13, false, std::move(key));
    box.set_state(host.palette()[2]);
    if (auto* control = box.control())
        control->set_text_colour(host.palette()[1]);
}

}  // namespace zephrakon::window

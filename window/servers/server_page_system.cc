#include "window/servers/server_page_system.h"

#include <algorithm>

#include "platform/ui/native_window.h"
#include "window/shell/desktop_programs.h"
#include "window/shell/save_question.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

void make_server_edit_line(SettingsHost& host, EditBox& box, std::int32_t control_id, KeyCallback key, LineFlow flow)
{
    auto* native = host.native();
    if (native == nullptr)
        return;
    bool right_to_left = flow == LineFlow::page && host.right_to_left();
    box.create(*native, control_id, host.fonts().regular13, right_to_left, std::move(key));
    colour_server_edit_line(host, box);
}

void place_server_edit_line(SettingsHost& host, EditBox& box, const Rect& field, bool visible)
{
    auto shown = field;
    if (host.right_to_left()) {
        auto width = host.client_width();
        shown = {width - field.right, field.top, width - field.left, field.bottom};
    }
    box.place(shown, host.scale(8), host.scale(20), visible);
}

void colour_server_edit_line(SettingsHost& host, EditBox& box)
{
    box.set_state(host.palette()[2]);
    if (auto* control = box.control())
        control->set_text_colour(host.palette()[1]);
}

bool refuse_while_stopped(SettingsHost& host, UiTextId refusal)
{
    if (host.connected())
        return false;
    auto language = host.language();
    host.show_notice(
        ui_text_format(language, refusal,
                       {std::string(ui_text(language, UiTextId::zephrakon_stopped_answering_trying_again))}),
        true);
    return true;
}

base::Result<void> open_in_desktop(const std::string& path)
{
    return open_address(path);
}

int server_page_menu(SettingsHost& host, const std::vector<platform::MenuEntry>& entries, const Rect& under)
{
    auto* native = host.native();
    if (native == nullptr)
        return 0;
    // The canvas mirrors a right-to-left window; the menu takes the window's own pixels.
    auto x = host.right_to_left() ? native->client_width() - under.right : under.left;
    return platform::popup_menu(*native, entries, x, under.bottom, host.right_to_left());
}

LeaveAnswer ask_leave_question(SettingsHost& host, const std::string& question)
{
    auto text = [&host](UiTextId id) { return std::string(ui_text(host.language(), id)); };
    auto answer = ask_question(host.native(), host.right_to_left(), text(UiTextId::zephrakon_settings), question,
                               text(UiTextId::php_save), text(UiTextId::dont_save), text(UiTextId::wizard_cancel));
    return static_cast<LeaveAnswer>(std::min<std::uint8_t>(answer, 2));
}

}  // namespace zephrakon::window

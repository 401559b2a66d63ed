/*
 * Translates GDK key presses into the two forms the window code expects: a virtual key code for
 * the key itself and a character for what it types. The two functions share no state and each
 * works from its arguments alone. A key may answer in both (Tab, Enter), in one (the arrow keys
 * have no character) or in neither, and 0 means none.
 */
#include "platform/ui/key_codes.h"

#include <gdk/gdk.h>

#include "platform/ui/window_messages.h"

namespace zephrakon::platform {

std::uint32_t virtual_key_of(std::uint32_t keyval)
{
    // Folding to upper case lets a and A share one code: 0x61 becomes 0x41. Letters outside A to Z
    // fail the range test and end as 0.
    const guint upper = gdk_keyval_to_upper(keyval);
    if (upper >= GDK_KEY_A && upper <= GDK_KEY_Z) {
        return upper;
    }
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) {
        return keyval;
    }
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12) {
        // The function keys are consecutive in both numberings, so F5 is VK_F1 + 4.
        return VK_F1 + (keyval - GDK_KEY_F1);
    }
    switch (keyval) {
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab:
        return VK_TAB;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
        return VK_RETURN;
    case GDK_KEY_Escape:
        return VK_ESCAPE;
    case GDK_KEY_BackSpace:
        return VK_BACK;
    case GDK_KEY_Delete:
    case GDK_KEY_KP_Delete:
        return VK_DELETE;
    case GDK_KEY_space:
        return VK_SPACE;
    case GDK_KEY_Page_Up:
        return VK_PRIOR;
    case GDK_KEY_Page_Down:
        return VK_NEXT;
    case GDK_KEY_Home:
        return VK_HOME;
    case GDK_KEY_End:
        return VK_END;
    case GDK_KEY_Left:
        return VK_LEFT;
    case GDK_KEY_Right:
        return VK_RIGHT;
    case GDK_KEY_Up:
        return VK_UP;
    case GDK_KEY_Down:
        return VK_DOWN;
    case GDK_KEY_comma:
        return VK_OEM_COMMA;
    case GDK_KEY_Menu:
        return VK_APPS;
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R:
        return VK_SHIFT;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R:
        return VK_CONTROL;
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R:
        return VK_MENU;
    default:
        return 0;
    }
}

std::uint32_t character_of(std::uint32_t keyval, std::uint32_t modifier_state)
{
    if ((modifier_state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) != 0) {
        return 0;
    }
    switch (keyval) {
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab:
        return '\t';
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
        return '\r';
    case GDK_KEY_Escape:
        return 0x1B;
    case GDK_KEY_BackSpace:
        return 0x08;
    default:
        break;
    }
    // Control codes other than the four above, and 0x7F, count as no character; 0x61 for the
    // letter a passes through.
    const gunichar character = gdk_keyval_to_unicode(keyval);
    return character >= 0x20 && character != 0x7F ? character : 0;
}

}  // namespace zephrakon::platform

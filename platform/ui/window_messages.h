#pragma once

#include <cstdint>

// The window layer's messages. Numbers and names follow the Win32 messages the window code was
// written against, so each window's message map is one switch over them. What each carries is
// noted beside it; a point packs x in the low and y in the high 16 bits of lParam (signed).
namespace zephrakon::platform {

inline constexpr std::uint32_t WM_CREATE = 0x0001;         // the window exists, before it is shown
inline constexpr std::uint32_t WM_DESTROY = 0x0002;        // the window is going; posts to it fail from now
inline constexpr std::uint32_t WM_MOVE = 0x0003;           // the window moved on the screen
inline constexpr std::uint32_t WM_SIZE = 0x0005;           // lParam: client width | height << 16 (pixels)
inline constexpr std::uint32_t WM_SETFOCUS = 0x0007;       // the drawing area got the keyboard
inline constexpr std::uint32_t WM_KILLFOCUS = 0x0008;      // the drawing area lost it
inline constexpr std::uint32_t WM_PAINT = 0x000F;          // paint now: NativeWindow::paint_surface is valid
inline constexpr std::uint32_t WM_CLOSE = 0x0010;          // close asked; answer 1 to refuse
inline constexpr std::uint32_t WM_ENDSESSION = 0x0016;     // wParam 1 the desktop session ends, 0 it won't after all
inline constexpr std::uint32_t WM_SHOWWINDOW = 0x0018;     // wParam 1 shown, 0 hidden
inline constexpr std::uint32_t WM_SETTINGCHANGE = 0x001A;  // wParam 1: the desktop's colour scheme changed
// WM_ENDSESSION's lParam bit: the program is asked to go (the session manager waits for it).
inline constexpr std::int64_t ENDSESSION_CLOSEAPP = 0x0001;
// WM_SETTINGCHANGE's wParam when the desktop's fonts changed (its font or the installed fonts).
inline constexpr std::uint64_t SPI_SETNONCLIENTMETRICS = 0x002A;
inline constexpr std::uint32_t WM_CANCELMODE = 0x001F;  // drop any drag or repeat
inline constexpr std::uint32_t WM_KEYDOWN = 0x0100;     // wParam virtual key; lParam repeat count, bit 30 repeat
inline constexpr std::uint32_t WM_KEYUP = 0x0101;       // wParam virtual key
inline constexpr std::uint32_t WM_CHAR = 0x0102;        // wParam a Unicode code point typed
inline constexpr std::uint32_t WM_COMMAND = 0x0111;     // wParam control id | notification << 16
inline constexpr std::uint32_t WM_TIMER = 0x0113;       // wParam timer id
inline constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;   // wParam MK_ flags; lParam point
inline constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr std::uint32_t WM_MOUSEWHEEL = 0x020A;      // wParam high 16 bits: ±120 a notch (up positive)
inline constexpr std::uint32_t WM_CAPTURECHANGED = 0x0215;  // the pointer capture ended
inline constexpr std::uint32_t WM_MOUSELEAVE = 0x02A3;      // the pointer left the client area
inline constexpr std::uint32_t WM_DPICHANGED =
    0x02E0;  // wParam the new DPI; lParam the suggested client size as a point
inline constexpr std::uint32_t WM_CONTEXTMENU = 0x007B;  // lParam screen point, or -1 from the keyboard
inline constexpr std::uint32_t WM_APP = 0x8000;          // the program's own messages, WM_APP + n

// Notifications of an edit line in WM_COMMAND's high word.
inline constexpr std::uint16_t EN_SETFOCUS = 0x0100;
inline constexpr std::uint16_t EN_KILLFOCUS = 0x0200;
inline constexpr std::uint16_t EN_CHANGE = 0x0300;

// WM_MOUSEMOVE and button messages: what is held.
inline constexpr std::uint64_t MK_LBUTTON = 0x0001;
inline constexpr std::uint64_t MK_RBUTTON = 0x0002;
inline constexpr std::uint64_t MK_SHIFT = 0x0004;
inline constexpr std::uint64_t MK_CONTROL = 0x0008;
inline constexpr std::uint64_t MK_MBUTTON = 0x0010;

// Virtual key codes.
inline constexpr std::uint32_t VK_BACK = 0x08;
inline constexpr std::uint32_t VK_TAB = 0x09;
inline constexpr std::uint32_t VK_RETURN = 0x0D;
inline constexpr std::uint32_t VK_SHIFT = 0x10;
inline constexpr std::uint32_t VK_CONTROL = 0x11;
inline constexpr std::uint32_t VK_MENU = 0x12;
inline constexpr std::uint32_t VK_ESCAPE = 0x1B;
inline constexpr std::uint32_t VK_SPACE = 0x20;
inline constexpr std::uint32_t VK_PRIOR = 0x21;
inline constexpr std::uint32_t VK_NEXT = 0x22;
inline constexpr std::uint32_t VK_END = 0x23;
inline constexpr std::uint32_t VK_HOME = 0x24;
inline constexpr std::uint32_t VK_LEFT = 0x25;
inline constexpr std::uint32_t VK_UP = 0x26;
inline constexpr std::uint32_t VK_RIGHT = 0x27;
inline constexpr std::uint32_t VK_DOWN = 0x28;
inline constexpr std::uint32_t VK_DELETE = 0x2E;
inline constexpr std::uint32_t VK_F1 = 0x70;  // VK_F1 + n - 1 is Fn, up to F12
inline constexpr std::uint32_t VK_APPS = 0x5D;
inline constexpr std::uint32_t VK_OEM_COMMA = 0xBC;
// Letters and digits are their upper-case ASCII codes ('A' 0x41, '0' 0x30).

[[nodiscard]] constexpr std::int64_t make_point(int x, int y)
{
    return static_cast<std::int64_t>((static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16) |
                                     static_cast<std::uint16_t>(x));
}
[[nodiscard]] constexpr int point_x(std::int64_t lparam)
{
    return static_cast<std::int16_t>(lparam & 0xFFFF);
}
[[nodiscard]] constexpr int point_y(std::int64_t lparam)
{
    return static_cast<std::int16_t>((lparam >> 16) & 0xFFFF);
}
[[nodiscard]] constexpr std::uint16_t low_word(std::uint64_t value)
{
    return static_cast<std::uint16_t>(value & 0xFFFF);
}
[[nodiscard]] constexpr std::uint16_t high_word(std::uint64_t value)
{
    return static_cast<std::uint16_t>((value >> 16) & 0xFFFF);
}
[[nodiscard]] constexpr std::uint64_t make_wparam(std::uint16_t low, std::uint16_t high)
{
    return static_cast<std::uint64_t>(low) | (static_cast<std::uint64_t>(high) << 16);
}

}  // namespace zephrakon::platform

#pragma once

#include <cstdint>

#include "platform/ui/window_messages.h"

// The main window's own messages (WM_APP + n), which its parts post it, and its search line's
// control id.
namespace zephrakon::window {

// The main window's own messages (WM_APP + n).
inline constexpr std::uint32_t ShowWindowMessage = platform::WM_APP + 1;
inline constexpr std::uint32_t SnapshotMessage = platform::WM_APP + 2;
inline constexpr std::uint32_t TrayMessage = platform::WM_APP + 3;
// The settings window went; wParam 1 when the program quits now.
inline constexpr std::uint32_t SettingsClosedMessage = platform::WM_APP + 4;
// wParam what changed (0 language, 1 theme, 2 close quits, 3 start in tray), lParam its value.
inline constexpr std::uint32_t SettingsResultMessage = platform::WM_APP + 7;
// From the PHP tab's edit lines: Esc gives the keyboard back to the panel; Ctrl+Tab (wParam 1
// forward, 0 backward) switches the tab.
inline constexpr std::uint32_t PhpEscapeMessage = platform::WM_APP + 5;
inline constexpr std::uint32_t PhpTabSwitchMessage = platform::WM_APP + 6;
// The Trash mover finished a check or a move.
inline constexpr std::uint32_t TrashMessage = platform::WM_APP + 9;
// A backup plan or a backup file waits for its question.
inline constexpr std::uint32_t OpenBackupMessage = platform::WM_APP + 13;
inline constexpr std::uint32_t ToastMessage = platform::WM_APP + 10;
inline constexpr std::uint32_t ElementActionsMessage = platform::WM_APP + 11;  // a screen reader's queued actions
inline constexpr std::uint32_t HandoverArrived = platform::WM_APP + 20;
inline constexpr std::uint32_t MakeSearchMessage = platform::WM_APP + 21;  // after the first paint
// The search line's control id: its changes come as WM_COMMAND with it.
inline constexpr std::int32_t SearchBoxId = 1;
// The certificate authority step of the first-run page runs on the next loop turn.
inline constexpr std::uint32_t FirstRunTrustMessage = platform::WM_APP + 8;

}  // namespace zephrakon::window

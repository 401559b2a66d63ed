#pragma once

// Whose a process is. A check of "is anything of mine still running?" must not count another
// user's processes: they would keep it answering yes for good.
namespace zephrakon::platform {

// True when the process `pid` exists and belongs to the current effective user.
[[nodiscard]] bool process_of_current_user(int pid);

}  // namespace zephrakon::platform

#pragma once

#include <cstdint>

namespace zephrakon::platform {

class NativeWindow;

// A window's message map: one call per message of window_messages.h. The answer means what the
// message says (WM_CLOSE: 0 lets the window be destroyed, anything else keeps it).
class WindowHandler {
public:
    virtual ~WindowHandler() = default;
    virtual std::int64_t window_proc(NativeWindow& window, std::uint32_t message, std::uint64_t wparam,
                                     std::int64_t lparam) = 0;
};

}  // namespace zephrakon::platform

#pragma once

#include <cstdint>

namespace zephrakon::platform {

// What a widget inside a window asks of the window: its timers, the pointer capture and a
// repaint. NativeWindow provides them; widget tests give a fake.
class WindowServices {
public:
    virtual ~WindowServices() = default;
    virtual void set_timer(std::uintptr_t id, unsigned milliseconds) = 0;
    virtual void kill_timer(std::uintptr_t id) = 0;
    virtual void set_capture() = 0;
    virtual void release_capture() = 0;
    [[nodiscard]] virtual bool has_capture() const = 0;
    virtual void invalidate() = 0;
};

}  // namespace zephrakon::platform

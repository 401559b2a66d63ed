#pragma once

#include <map>

#include "platform/ui/window_services.h"

namespace zephrakon::test {

// Window services that only remember what was asked.
class FakeWindowServices final : public platform::WindowServices {
public:
    void set_timer(std::uintptr_t id, unsigned milliseconds) override { timers[id] = milliseconds; }
    void kill_timer(std::uintptr_t id) override { timers.erase(id); }
    void set_capture() override { capture = true; }
    void release_capture() override { capture = false; }
    [[nodiscard]] bool has_capture() const override { return capture; }
    void invalidate() override { ++repaints; }

    std::map<std::uintptr_t, unsigned> timers;  // running timers and their period
    bool capture = false;
    int repaints = 0;
};

}  // namespace zephrakon::test

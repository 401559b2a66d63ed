#pragma once

#include <cstdint>

// Turns the progress records of an install or removal (installer_messages.h) into one share
// between 0 and 1 for a progress bar. A plain value without a lock; its owner guards it.
namespace zephrakon::platform {

struct InstallerProgress {
    std::int64_t total = 0;            // expected ticks of the whole bar
    std::int64_t position = 0;         // ticks done so far
    bool backwards = false;            // the bar runs from full to empty (a rollback)
    bool making_script = false;        // the run is only planning; no real progress yet
    bool tick_on_action_data = false;  // each tick message moves the bar by action_ticks
    std::int64_t action_ticks = 0;     // never negative

    // One progress record: its type (0 reset, 1 action information, 2 report, 3 addition) and
    // fields 2 to 4.
    void update(int type, int field2, int field3, int field4);
    // One tick message.
    void tick();
    // 0 while planning or without a total; else position / total clamped to [0, 1].
    [[nodiscard]] double fraction() const;
    // fraction() in thousandths, truncated.
    [[nodiscard]] int permille() const { return static_cast<int>(fraction() * 1000.0); }
};

}  // namespace zephrakon::platform

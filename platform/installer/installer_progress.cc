#include "platform/installer/installer_progress.h"

#include <algorithm>

namespace zephrakon::platform {

namespace {

std::int64_t clamped(int value)
{
    return std::max(value, 0);
}

}  // namespace

void InstallerProgress::update(int type, int field2, int field3, int field4)
{
    switch (type) {
    case 0:
        tick_on_action_data = false;
        total = clamped(field2);
        backwards = field3 == 1;
        position = backwards ? total : 0;
        making_script = field4 == 1;
        break;
    case 1:
        action_ticks = clamped(field2);
        tick_on_action_data = field3 == 1;
        break;
    case 2:
        if (total > 0)
            position += backwards ? -std::int64_t{field2} : std::int64_t{field2};
        break;
    case 3:
        total += clamped(field2);
        break;
    default:
        break;
    }
}

void InstallerProgress::tick()
{
    if (tick_on_action_data && total > 0)
        position += backwards ? -action_ticks : action_ticks;
}

double InstallerProgress::fraction() const
{
    if (total <= 0 || making_script)
        return 0.0;
    return std::clamp(static_cast<double>(position) / static_cast<double>(total), 0.0, 1.0);
}

}  // namespace zephrakon::platform

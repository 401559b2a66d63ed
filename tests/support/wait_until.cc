/*
 * Tests the condition before the deadline, so a limit of zero still checks once and a success
 * during the last sleep counts.
 */
#include "tests/support/wait_until.h"

#include <thread>

namespace zephrakon::test {

bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace zephrakon::test

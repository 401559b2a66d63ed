#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/ui/ui_loop.h"
#include "tests/support/virtual_display.h"

namespace zephrakon::test {

// One Xvfb and one GTK loop for all the tests of a process (CTest runs each test in its own):
// GTK keeps its first display until the process ends, so both live that long.
class DisplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static VirtualDisplay display;
        static std::optional<platform::UiLoop> loop;
        display_ = &display;
        if (display.ready() && !loop) {
            if (auto made = platform::UiLoop::create())
                loop = std::move(*made);
        }
        loop_ = loop ? &*loop : nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(display_->ready()) << display_->error();
        ASSERT_NE(loop_, nullptr) << "GTK couldn't open " << display_->name();
    }

    // Runs the loop until `done` or 10 s.
    static bool run_until(const std::function<bool()>& done)
    {
        return loop_->run_until(done, std::chrono::seconds(10));
    }
    // Lets pending events through.
    static void settle()
    {
        loop_->run_until([] { return false; }, std::chrono::milliseconds(50));
    }

    static inline VirtualDisplay* display_ = nullptr;
    static inline platform::UiLoop* loop_ = nullptr;
};

}  // namespace zephrakon::test

#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/ui/ui_loop.h"
#include "tests/support/accessibility_bus.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_display.h"

namespace zephrakon::test {

// An Xvfb, a session bus and an accessibility bus of the test's own, and GTK opened on them with
// its AT-SPI bridge on: once for the whole process (CTest runs each test in its own), as GTK keeps
// its first display and bridge. Null when one of them couldn't be had.
inline platform::UiLoop* reader_loop()
{
    // The display first: it keeps GTK off the session's buses, which the test's own replace.
    static VirtualDisplay display;
    static TempFolder folder;
    static AccessibilityBus buses(folder.path());
    static std::optional<platform::UiLoop> loop;
    if (display.ready() && buses.ready() && !loop) {
        if (auto made = platform::UiLoop::create())
            loop = std::move(*made);
    }
    return loop ? &*loop : nullptr;
}

// Fails the test, naming what is missing, unless a screen reader can run on `loop` (reader_loop's).
inline void assert_reader_ready(const platform::UiLoop* loop)
{
    const std::string missing = missing_reader_package();
    ASSERT_TRUE(missing.empty()) << missing;
    ASSERT_NE(loop, nullptr) << "no display or session bus for GTK";
}

// What the reader wrote into `output`, the test's folder `temp` (which some lines name) read as
// <temp> so that each run reads the same.
inline std::string reader_output(const std::filesystem::path& output, const std::filesystem::path& temp)
{
    std::string text = read_text(output);
    const std::string folder = temp.string();
    for (auto at = text.find(folder); at != std::string::npos; at = text.find(folder, at))
        text.replace(at, folder.size(), "<temp>");
    return text;
}

}  // namespace zephrakon::test

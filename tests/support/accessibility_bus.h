#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/process/child_process.h"

// A screen reader's surroundings for one test process: a session bus and an accessibility bus
// of its own, GTK's AT-SPI bridge let on, and a pyatspi script as the reader.
namespace zephrakon::test {

class AccessibilityBus {
public:
    // Starts dbus-daemon with its socket in `folder`, points DBUS_SESSION_BUS_ADDRESS and
    // XDG_RUNTIME_DIR (the accessibility bus's socket goes there) at it, lets GTK's bridge on and
    // starts at-spi-bus-launcher on it. Call it before GTK opens its display: GTK keeps its first
    // bus and bridge. `folder` must outlive the buses.
    explicit AccessibilityBus(const std::filesystem::path& folder);
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    // False with `error()` when a bus couldn't be started.
    [[nodiscard]] bool ready() const { return ready_; }
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    std::unique_ptr<platform::ChildProcess> bus_;
    std::unique_ptr<platform::ChildProcess> launcher_;
    bool ready_ = false;
    std::string error_;
};

// Empty when at-spi2-core and python3-pyatspi are installed, else the message naming the
// package that scripts/setup installs.
[[nodiscard]] std::string missing_reader_package();

// Runs `python3 script arguments...`, its output and errors (a failing script's trace) into
// `output`; null when it couldn't start.
[[nodiscard]] std::unique_ptr<platform::ChildProcess> start_reader(const std::filesystem::path& script,
                                                                   const std::vector<std::string>& arguments,
                                                                   const std::filesystem::path& output);

// The word a reader script asked for in its commands file (atspi_client.ask), the file then
// removed; empty while it asked nothing.
[[nodiscard]] std::string take_reader_command(const std::filesystem::path& commands);

}  // namespace zephrakon::test

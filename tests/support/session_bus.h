#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/process/child_process.h"

namespace zephrakon::test {

// A desktop session's message bus of the test's own: dbus-daemon with its socket in a folder.
struct SessionBus {
    std::unique_ptr<platform::ChildProcess> process;  // ended by its destructor's caller
    std::string address;                              // empty when the bus didn't start
};

// Starts the bus and waits for its address.
[[nodiscard]] SessionBus start_session_bus(const std::filesystem::path& folder);

}  // namespace zephrakon::test

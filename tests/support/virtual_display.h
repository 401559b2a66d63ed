#pragma once

#include <memory>
#include <string>

#include "platform/process/child_process.h"

namespace zephrakon::test {

// An Xvfb of the test's own on a free display number (Xvfb picks it: -displayfd), local only
// (-nolisten tcp), 24-bit colour. While it lives, DISPLAY names it and the environment keeps GTK
// away from the session's bus, accessibility bridge and input methods. Ends Xvfb when it goes.
class VirtualDisplay {
public:
    VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay();

    // False with `error()` when Xvfb couldn't be started.
    [[nodiscard]] bool ready() const { return !name_.empty(); }
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    std::unique_ptr<platform::ChildProcess> server_;
    std::string name_;  // ":N"
    std::string error_;
};

}  // namespace zephrakon::test

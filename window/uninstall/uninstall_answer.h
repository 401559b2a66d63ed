#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What one of the removal's slow steps answers the window with. A step never reports through
// anything else: every failure becomes `message`.
namespace zephrakon::window {

enum class UninstallStep : std::uint8_t { read_ca = 0, remove_ca = 1, clean = 2 };

struct UninstallAnswer {
    UninstallStep step = UninstallStep::read_ca;
    std::string message;                // why the step failed; empty when it did its work
    std::vector<std::uint8_t> der;      // read_ca: the local authority; empty when there is none
    std::vector<std::string> problems;  // clean: what it kept, one line each, with why
    std::string deleted;                // clean: what it removed, for the result page
    std::string product_code;           // clean: the installed product, empty when none is
    bool stopped = true;                // false only when the clean found the service still running
};

}  // namespace zephrakon::window

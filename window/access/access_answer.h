#pragma once

#include <cstdint>
#include <string>
#include <variant>

// What a provider call answers: a status and, when it is ok, a value. Any thread.
namespace zephrakon::window::access {

enum class AccessStatus : std::uint8_t {
    ok,
    element_not_available,  // another thread, the window went, or the id left the tree
    element_not_enabled,    // an acting call on a disabled element
    element_offscreen,      // an acting call on an element that can't be seen
    unsupported,            // the element doesn't offer what was asked, or nothing may change it
    invalid_argument,       // a value out of its range
};

template <typename T>
struct AccessAnswer {
    AccessStatus status = AccessStatus::ok;
    T value{};
    [[nodiscard]] bool ok() const { return status == AccessStatus::ok; }
};

// A property's value: empty (the property isn't there), a flag, a number or a text.
using AccessValue = std::variant<std::monostate, bool, std::int32_t, std::string>;

}  // namespace zephrakon::window::access

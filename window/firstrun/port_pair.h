#pragma once

#include <cstdint>
#include <string_view>

#include "window/shell/ui_text_id.h"

// Two typed port numbers, http and https, and their check.
namespace zephrakon::window {

struct PortPair {
    std::int32_t http = 0;
    std::int32_t https = 0;
    bool valid = false;
};

// Each text: blanks around 1 to 5 digits of 1..65535. The reason's id goes to `reason` when the
// pair isn't valid: two different numbers are needed.
[[nodiscard]] PortPair parse_port_pair(std::string_view http, std::string_view https, UiTextId& reason);

}  // namespace zephrakon::window

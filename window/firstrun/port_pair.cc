#include "window/firstrun/port_pair.h"

#include <optional>

namespace zephrakon::window {

namespace {

std::optional<std::int32_t> read_port_text(std::string_view text)
{
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (text.empty() || text.size() > 5)
        return std::nullopt;
    std::int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535)
        return std::nullopt;
    return value;
}

}  // namespace

PortPair parse_port_pair(std::string_view http, std::string_view https, UiTextId& reason)
{
    std::optional<std::int32_t> first = read_port_text(http);
    std::optional<std::int32_t> second = read_port_text(https);
    if (!first || !second) {
        reason = UiTextId::type_port_numbers_1_to_65535;
        return {};
    }
    if (*first == *second) {
        reason = UiTextId::http_port_https_port_must;
        return {};
    }
    return {*first, *second, true};
}

}  // namespace zephrakon::window

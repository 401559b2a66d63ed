#include "window/projects/version_order.h"

namespace zephrakon::window {

namespace {

// The run of digits at `at` without its leading zeros (empty for none or zero), `at` moved past it.
// Kept as text so that a run of any length compares by its value.
std::string_view digits_at(std::string_view text, std::size_t& at)
{
    while (at < text.size() && text[at] == '0')
        ++at;
    const std::size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        ++at;
    return text.substr(start, at - start);
}

// Whether digit run a is the larger number: the longer run, or the later one of the same length.
bool digits_greater(std::string_view a, std::string_view b)
{
    return a.size() != b.size() ? a.size() > b.size() : a > b;
}

}  // namespace

bool version_newer(std::string_view a, std::string_view b)
{
    std::size_t at_a = 0;
    std::size_t at_b = 0;
    while (at_a < a.size() || at_b < b.size()) {
        auto part_a = digits_at(a, at_a);
        auto part_b = digits_at(b, at_b);
        if (part_a != part_b)
            return digits_greater(part_a, part_b);
        if (at_a < a.size())
            ++at_a;
        if (at_b < b.size())
            ++at_b;
    }
    return false;
}

}  // namespace zephrakon::window

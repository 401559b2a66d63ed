#pragma once

#include <cstdint>

namespace zephrakon::window {

// value × numerator / denominator in 64 bits, rounded half away from zero; -1 for a zero
// denominator. The window program scales every 96-dpi length with it: mul_div(length, dpi, 96).
[[nodiscard]] std::int32_t mul_div(std::int32_t value, std::int32_t numerator, std::int32_t denominator);

// A length in 96-dpi units at `dpi`.
[[nodiscard]] inline std::int32_t scale_length(std::int32_t length, std::int32_t dpi)
{
    return mul_div(length, dpi, 96);
}

}  // namespace zephrakon::window

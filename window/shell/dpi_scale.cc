/*
 * Scales whole numbers by a fraction through a 64-bit product.
 */
#include "window/shell/dpi_scale.h"

#include <cstdlib>

namespace zephrakon::window {

std::int32_t mul_div(std::int32_t value, std::int32_t numerator, std::int32_t denominator)
{
    if (denominator == 0) {
        return -1;
    }
    const std::int64_t product = static_cast<std::int64_t>(value) * numerator;
    const std::int64_t divisor = std::llabs(denominator);
    // Rounds on absolute values and puts the sign back after: 15 × 144 / 96 = 22.5 gives 23, and
    // -15 gives -23.
    const std::int64_t rounded = (std::llabs(product) + divisor / 2) / divisor;
    const bool negative = (product < 0) != (denominator < 0);
    return static_cast<std::int32_t>(negative ? -rounded : rounded);
}

}  // namespace zephrakon::window

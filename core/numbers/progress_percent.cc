#include "core/numbers/progress_percent.h"

namespace zephrakon::core {

std::uint64_t progress_percent(std::uint64_t done, std::uint64_t total)
{
    if (total == 0)
        return 0;
    if (done >= total)
        return 100;
    // done < total, so the product fits in 128 bits and the quotient is below 100.
    return static_cast<std::uint64_t>(static_cast<unsigned __int128>(done) * 100 / total);
}

}  // namespace zephrakon::core

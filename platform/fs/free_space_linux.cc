/*
 * Multiplies by f_frsize, the unit in which statvfs counts blocks.
 */
#include "platform/fs/free_space.h"

#include <sys/statvfs.h>

namespace zephrakon::platform {

std::optional<std::uint64_t> free_space(const std::filesystem::path& path)
{
    struct statvfs facts { };
    if (::statvfs(path.c_str(), &facts) != 0)
        return std::nullopt;
    // Both factors are widened first, so 32-bit fields can't overflow the product.
    return static_cast<std::uint64_t>(facts.f_bavail) * static_cast<std::uint64_t>(facts.f_frsize);
}

}  // namespace zephrakon::platform

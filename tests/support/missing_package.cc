/*
 * Words the message about missing Debian packages, taking a space in `packages` as the sign of a
 * list.
 */
#include "missing_package.h"

namespace zephrakon::test {

std::string missing_package(std::string_view packages)
{
    const bool several = packages.find(' ') != std::string_view::npos;
    return "Debian's " + std::string(packages) + " isn't installed; scripts/setup installs " +
        (several ? "them" : "it");
}

}  // namespace zephrakon::test

/*
 * Returns the version macro's literal, which lives as long as the program.
 */
#include "core/version/product_version.h"

namespace zephrakon::core {

std::string_view product_version()
{
    return ZEPHRAKON_PRODUCT_VERSION;
}

}  // namespace zephrakon::core

/*
 * Locates the helper in the build folder, without checking that it exists.
 */
#include "tests/support/process_helper.h"

namespace zephrakon::test {

std::filesystem::path process_helper_path()
{
    return std::filesystem::path(ZEPHRAKON_BUILD_DIR) / "bin" / "zephrakon-process-helper";
}

}  // namespace zephrakon::test

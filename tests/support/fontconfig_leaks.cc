#include "tests/support/fontconfig_leaks.h"

namespace zephrakon::test {

void pass_over_fontconfig_leaks()
{
}

}  // namespace zephrakon::test

// Read by LeakSanitizer at start-up; linked into a test exactly when it calls
// pass_over_fontconfig_leaks.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

#include "tests/support/toolkit_leaks.h"

namespace zephrakon::test {

void pass_over_toolkit_leaks()
{
}

}  // namespace zephrakon::test

// Read by LeakSanitizer at start-up; linked into a test exactly when it calls
// pass_over_toolkit_leaks. GTK's folder chooser, closed while it still lists a folder, leaves
// the sort keys of the rows it was adding; a test sees that caller only with a full unwind at each
// allocation (glib has no frame pointers), which the chooser's test asks for.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:g_utf8_collate_key_for_filename\n";
}

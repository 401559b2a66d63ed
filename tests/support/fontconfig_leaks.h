#pragma once

// Tests that measure or draw text with pango run under LeakSanitizer, and fontconfig keeps the font
// patterns that pango's font map asked for until the process ends.
namespace zephrakon::test {

// Links in the suppressions that pass over fontconfig's own allocations and GTK's folder chooser's; a
// test calls it before it measures or draws text.
void pass_over_fontconfig_leaks();

}  // namespace zephrakon::test

#pragma once

// Tests that draw with the toolkit run under LeakSanitizer, and the toolkit keeps some memory until
// the process ends: fontconfig the font patterns pango's font map asked for, and GTK's folder
// chooser the sort keys of the rows it was adding when it closed.
namespace zephrakon::test {

// Links in the suppressions that pass over those known leaks; a test calls it before it measures or
// draws text or opens a window.
void pass_over_toolkit_leaks();

}  // namespace zephrakon::test

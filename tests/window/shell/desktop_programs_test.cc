// The file URI that the file manager is handed: every name percent-encoded, so that a comma (the
// separator of dbus-send's arrays), a space or a non-ASCII letter stays inside the one file.
#include "window/shell/desktop_programs.h"

#include <gtest/gtest.h>

namespace zephrakon::window {
namespace {

TEST(FileUri, EncodesEachNameAndKeepsTheSlashes)
{
    const struct {
        const char* name;
        const char* path;
        const char* expected;
    } rows[] = {
        {"plain", "/home/ana/backups/shop.zip", "file:///home/ana/backups/shop.zip"},
        {"a space and a comma", "/home/ana/my files/a,b.zip", "file:///home/ana/my%20files/a%2Cb.zip"},
        {"non-ASCII and a percent", "/home/ana/\xD9\x86/100%.zip", "file:///home/ana/%D9%86/100%25.zip"},
        {"a quote and a hash", "/tmp/it's #1.zip", "file:///tmp/it%27s%20%231.zip"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(file_uri(row.path), row.expected);
    }
}

}  // namespace
}  // namespace zephrakon::window

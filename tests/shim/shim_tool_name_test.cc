/*
 * Checks on a table of paths how a tool's name is taken from the path of the started program.
 */
#include "shim/shim_tool_name.h"

#include <gtest/gtest.h>

namespace zephrakon::shim {
namespace {

TEST(ShimToolName, FileNameWithoutExtensionInLowerCase)
{
    struct Row {
        const char* path;
        const char* tool;
    };
    // Only the last extension is dropped, so node.v2.bin gives node.v2. A leading dot belongs to
    // the name, so .hidden stays whole.
    const Row rows[] = {
        {"/data/shims/php", "php"}, {"/data/shims/PIP.EXE", "pip"}, {"Php.Exe", "php"},
        {"/x/.hidden", ".hidden"},  {"/x/node.v2.bin", "node.v2"},  {"npx", "npx"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(shim_tool_name(row.path), row.tool);
    }
}

}  // namespace
}  // namespace zephrakon::shim

/*
 * Runs relative_folder over a table of folder texts, expecting either a normal form with forward
 * slashes or nothing. The second test ties it to is_reserved_device_name: a name reported there as
 * reserved must also make relative_folder refuse a path that holds it.
 */
#include "core/projects/relative_folder.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/archives/archive_names.h"

namespace zephrakon::core {
namespace {

TEST(RelativeFolder, NormalFormOrNothing)
{
    struct Row {
        const char* input;
        std::optional<std::string> expected;
    };
    // Empty segments and single dots drop out, so a//b/./c gives a/b/c, and a text with nothing
    // left gives a lone dot. A parent segment is refused even where the path would stay inside, as
    // in a/../b.
    const std::vector<Row> rows = {
        {"", "."},
        {"./", "."},
        {".", "."},
        {"public", "public"},
        {"public\\dist\\", "public/dist"},
        {"a//b/./c", "a/b/c"},
        {"my site", "my site"},
        {"console", "console"},
        {"com10", "com10"},
        {".well-known", ".well-known"},
        {"/public", std::nullopt},
        {"\\public", std::nullopt},
        {"C:/x", std::nullopt},
        {"../x", std::nullopt},
        {"a/../b", std::nullopt},
        {"public.", std::nullopt},
        {" public", std::nullopt},
        {"public ", std::nullopt},
        {"con", std::nullopt},
        {"Aux.txt", std::nullopt},
        {"lpt9", std::nullopt},
        {"src/COM1/x", std::nullopt},
        {"~/site", std::nullopt},
        {"caf\xc3\xa9", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.input);
        EXPECT_EQ(relative_folder(row.input), row.expected);
    }
}

// The device names that a project's root may not hold, as the project file sees them.
TEST(RelativeFolder, DeviceNamesBeforeTheFirstDot)
{
    for (const char* name : {"CON", "nul.txt", "Com0", "lpt9.log", "aux", "PRN.tar.gz"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(is_reserved_device_name(name));
        EXPECT_EQ(relative_folder(std::string("public/") + name), std::nullopt);
    }
    // The whole part before the first dot has to match: .con has nothing there, and com10 has one
    // digit too many.
    for (const char* name : {"NULL", "CONIN", "LPT", "COMA", "com10", ".con", "console"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(is_reserved_device_name(name));
    }
}

}  // namespace
}  // namespace zephrakon::core

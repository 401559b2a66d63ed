#include "core/files/empty_folder.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

namespace fs = std::filesystem;

TEST(IsMissingOrEmptyFolder, OnlyNothingOrAnEmptyRealFolder)
{
    test::TempFolder temp;
    fs::create_directory(temp / "empty");
    temp.write("full/a", "a");
    fs::create_directory_symlink(temp / "empty", temp / "link");
    fs::create_symlink(temp / "full/a", temp / "file-link");
    struct Row {
        const char* name;
        const char* path;
        bool expected;
    };
    const Row rows[] = {
        {"nothing there", "missing", true},           {"an empty folder", "empty", true},
        {"a folder with a file", "full", false},      {"a file", "full/a", false},
        {"a link to an empty folder", "link", false}, {"a link to a file", "file-link", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(is_missing_or_empty_folder(temp / row.path), row.expected);
    }
}

}  // namespace
}  // namespace zephrakon::core

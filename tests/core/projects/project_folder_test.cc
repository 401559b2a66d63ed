/*
 * Checks check_project_folder against real folders, files and links made in a temporary folder.
 * Accepted input must come back as the canonical path, whatever way it was written. Refused input
 * must give no value and an exact message that quotes the path as it was passed in, not as it
 * resolves.
 */
#include "core/projects/project_folder.h"

#include <gtest/gtest.h>

#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

TEST(ProjectFolder, AcceptsAnExistingFolderInItsFinalForm)
{
    test::TempFolder temp;
    std::filesystem::create_directories(temp / "real/site");
    std::filesystem::create_directory_symlink(temp / "real", temp / "link");
    auto real = std::filesystem::canonical(temp / "real/site");

    std::string error;
    EXPECT_EQ(test::kept(check_project_folder(temp / "real/site"), error), real) << error;
    EXPECT_EQ(test::kept(check_project_folder(temp / "link/site"), error), real) << error;
    // The empty last component adds a trailing separator, so this input covers both ".." and a
    // closing slash.
    EXPECT_EQ(test::kept(check_project_folder(temp.path() / "real" / ".." / "real" / "site" / ""), error), real)
        << error;
}

TEST(ProjectFolder, RefusesWithTheFolderAsGiven)
{
    test::TempFolder temp;
    std::string root = temp.path().string();
    temp.write("file.txt", "x");
    std::filesystem::create_directory_symlink(temp / "gone", temp / "dangling");
    std::filesystem::create_directories(temp / "ok");
    // The byte 0xff can't occur in UTF-8. The link made next has a plain name, so its refusal has
    // to come from the resolved path rather than the given one.
    std::filesystem::create_directory(temp / "ok/\xff");
    std::filesystem::create_directory_symlink(temp / "ok/\xff", temp / "to-bad-name");

    // The NUL row passes the length 6 because "/ok\0/x" is six bytes; without it the string would
    // end at /ok, a folder that exists.
    const struct {
        const char* name;
        std::filesystem::path input;
        std::string expected;
    } rows[] = {
        {"relative", "sites/shop", "the folder must be a full path"},
        {"empty", "", "the folder must be a full path"},
        {"missing", temp / "missing", "there's no folder " + root + "/missing"},
        {"a file", temp / "file.txt", "there's no folder " + root + "/file.txt"},
        {"dangling link", temp / "dangling", "there's no folder " + root + "/dangling"},
        {"NUL inside", std::filesystem::path(root + std::string("/ok\0/x", 6)),
         "there's no folder " + root + std::string("/ok\0/x", 6)},
        {"final form is not UTF-8", temp / "to-bad-name",
         "can't use " + root + "/to-bad-name: Invalid or incomplete multibyte or wide character"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string error;
        EXPECT_EQ(test::kept(check_project_folder(row.input), error), std::nullopt);
        EXPECT_EQ(error, row.expected);
    }
}

}  // namespace
}  // namespace zephrakon::core

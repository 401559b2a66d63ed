/*
 * Checks the part of the clean-up that changes the disk, on real files in a temporary folder.
 * Single files are emptied or deleted after tests for links, extra names and age, with refusals
 * coming back as error codes that reason_of() turns into report words. Whole trees go through
 * delete_item(), which can be given its own file remover, adds the bytes to a CleanResult and
 * tells by its outcome whether something stayed.
 */
#include "core/cleanup/clean_removal.h"

#include <chrono>

#include <gtest/gtest.h>

#include "core/cleanup/clean_category.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

TEST(EmptyOrDeleteFile, LeavesLinksHardLinksAndRecentFiles)
{
    TempFolder temp;
    const fs::path log = temp.write("a.log", "12345");
    fs::create_symlink(log, temp / "link.log");
    const fs::path twin = temp.write("twin.log", "abc");
    // Gives the file a second name, so emptying it through one name would also empty it under the
    // other.
    fs::create_hard_link(twin, temp / "twin-2.log");
    fs::create_directory(temp / "folder.log");

    // The files were written moments ago, so they are newer than this limit and count as recent.
    const auto cut_off = fs::file_time_type::clock::now() - std::chrono::hours(24);
    // `remove` chooses between deleting the file and emptying it in place; a refusal must not
    // depend on which was asked for.
    const struct {
        const char* name;
        fs::path path;
        bool remove;
        bool with_cut_off;
        std::error_code expected;
    } rows[] = {
        {"a link is never followed", temp / "link.log", false, false, make_clean_error(CleanError::link)},
        {"a link isn't deleted either", temp / "link.log", true, false, make_clean_error(CleanError::link)},
        {"a file with another name", twin, false, false, make_clean_error(CleanError::hard_link)},
        {"written within the day", log, false, true, make_clean_error(CleanError::written_recently)},
        {"gone", temp / "missing.log", true, false, make_clean_error(CleanError::gone)},
        {"a folder", temp / "folder.log", true, false, std::make_error_code(std::errc::is_a_directory)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::error_code error;
        empty_or_delete_file(row.path, row.remove, row.with_cut_off ? std::optional(cut_off) : std::nullopt, error);
        EXPECT_EQ(error, row.expected);
    }
    // A refused file must keep its bytes, including the target of the link and the file with two
    // names.
    EXPECT_EQ(test::read_text(log), "12345");
    EXPECT_EQ(test::read_text(twin), "abc");
    EXPECT_EQ(clean_category().message(2), "it has more than one hard link");
    EXPECT_EQ(clean_category().message(9), "clean-up error");
    EXPECT_EQ(reason_of(make_clean_error(CleanError::hard_link)), "hard_link");
    // A file that has already gone gives no reason, so there is nothing to report about it.
    EXPECT_EQ(reason_of(make_clean_error(CleanError::gone)), "");
    EXPECT_EQ(reason_of(std::make_error_code(std::errc::permission_denied)), "in_use");

    std::error_code error;
    // Without a cut-off the same recent file is emptied, and it stays in place with size 0.
    empty_or_delete_file(log, false, std::nullopt, error);
    EXPECT_FALSE(error);
    EXPECT_TRUE(fs::exists(log));
    EXPECT_EQ(fs::file_size(log), 0u);
    fs::permissions(twin, fs::perms::owner_read);
    // Dropping the second name leaves one, without which the call below would still be refused as
    // a hard link. The file is read-only by now, and that must not stop its deletion.
    fs::remove(temp / "twin-2.log");
    empty_or_delete_file(twin, true, std::nullopt, error);
    EXPECT_FALSE(error);
    EXPECT_FALSE(fs::exists(twin));
}

TEST(DeleteItem, RemovesATreeButOnlyTheLinksInIt)
{
    TempFolder temp;
    temp.write("outside/keep.txt", "keep");
    temp.write("item/a.bin", std::string(100, 'a'));
    temp.write("item/deep/b.bin", std::string(20, 'b'));
    fs::create_directory_symlink(temp / "outside", temp / "item/deep/to-outside");
    fs::create_symlink(temp / "outside/keep.txt", temp / "item/file-link");

    CleanResult result;
    EXPECT_EQ(delete_item({temp / "item", 0, true, true}, result, {}), DeleteOutcome::removed);
    // Looks at the name itself without following links, so a dangling link left in its place would
    // be noticed too.
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp / "item")));
    // 100 and 20 bytes from the two real files; the links add nothing, and "keep.txt" behind them
    // is untouched.
    EXPECT_EQ(result.freed, 120);
    EXPECT_EQ(test::read_text(temp / "outside/keep.txt"), "keep");

    // The total in `result` carries over between calls, so a second run that finds nothing leaves
    // it at 120.
    EXPECT_EQ(delete_item({temp / "item", 0, true, true}, result, {}), DeleteOutcome::nothing_there);
    EXPECT_EQ(result.freed, 120);
}

TEST(DeleteItem, AFileThatStaysLeavesItsFolderAndCountsWhatWent)
{
    TempFolder temp;
    temp.write("item/held.bin", "held");
    temp.write("item/free.bin", "free!");
    temp.write("item/gone.bin", "gone");
    // Stands in for the real removal so that failures come on cue: one file is refused, one is
    // reported as gone, and the rest are really deleted.
    const CleanFileOperation remover = [](const CleanItem& file, std::error_code& error) {
        if (file.path.filename() == "held.bin")
            error = std::make_error_code(std::errc::permission_denied);
        else if (file.path.filename() == "gone.bin")
            error = make_clean_error(CleanError::gone);
        else
            delete_file(file, error);
    };
    CleanResult result;
    EXPECT_EQ(delete_item({temp / "item", 0, true, true}, result, remover), DeleteOutcome::left);
    // Just "free!" counts, with its 5 bytes. Neither the refused file nor the one reported as gone
    // adds its size.
    EXPECT_EQ(result.freed, 5);
    EXPECT_TRUE(fs::exists(temp / "item/held.bin"));
    EXPECT_FALSE(fs::exists(temp / "item/free.bin"));
}

}  // namespace
}  // namespace zephrakon::core

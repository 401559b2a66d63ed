/*
 * Moves project folders to the desktop Trash and checks where they land, what the info file says
 * and when the move is refused. Each test picks its file systems first: TempFolder lies on one,
 * MemoryFolder on a tmpfs, and XDG_DATA_HOME decides on which of them the home Trash is. From that
 * follow the cases: a move into the home Trash, a move into the volume's own Trash, or
 * other_file_system with the folder left as it was. A Trash has two halves that must match, files
 * for the content and info for the .trashinfo file.
 */
#include "platform/desktop/trash.h"

#include <cstdlib>
#include <regex>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::platform {
namespace {

// A folder on /dev/shm, a tmpfs: another file system than the temporary folder's.
class MemoryFolder {
public:
    MemoryFolder()
    {
        // mkdtemp writes the final name over the X's, so it needs a string of its own. On failure
        // path_ stays empty, which a test can check.
        std::string pattern = "/dev/shm/zephrakon-trash-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    // A copy would remove the same folder a second time, perhaps while the first is still in use.
    MemoryFolder(const MemoryFolder&) = delete;
    MemoryFolder& operator=(const MemoryFolder&) = delete;
    ~MemoryFolder()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Returns the folder it was given, so the call can stand directly as the argument of
// move_to_trash.
std::filesystem::path make_project(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder / "public");
    std::FILE* file = std::fopen((folder / "public/index.php").c_str(), "w");
    std::fputs("<?php echo 'shop';", file);
    std::fclose(file);
    return folder;
}

TEST(Trash, MovesAFolderIntoTheHomeTrashWithItsInfo)
{
    test::TempFolder temp;
    test::EnvironmentGuard environment;
    // This has to come before the move: it puts the home Trash under the temporary folder, away
    // from the user's real one.
    environment.set("XDG_DATA_HOME", (temp / "data").string());
    const auto folder = make_project(temp / "projects/shop");

    const TrashMove move = move_to_trash(folder);
    ASSERT_EQ(move.outcome, TrashOutcome::moved) << move.error.message;
    EXPECT_EQ(move.trashed, temp / "data/Trash/files/shop");
    EXPECT_EQ(move.info_file, temp / "data/Trash/info/shop.trashinfo");
    EXPECT_FALSE(std::filesystem::exists(folder));
    const std::string info = test::read_text(move.info_file);
    // regex_match has to cover the whole text, so a further line or a missing last newline fails
    // too.
    EXPECT_TRUE(std::regex_match(info,
                                 std::regex("\\[Trash Info\\]\nPath=" + folder.string() +
                                            "\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n")))
        << info;
    // The Trash folder must be open to its owner alone, mode 0700, as it may hold anything the
    // user deleted.
    EXPECT_EQ(std::filesystem::status(temp / "data/Trash").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);

    // What a file manager's "Restore" does: the folder comes back whole.
    std::filesystem::rename(move.trashed, folder);
    EXPECT_EQ(test::read_text(folder / "public/index.php"), "<?php echo 'shop';");
}

TEST(Trash, ASecondFolderOfTheSameNameGetsANumberAndPathsAreEscaped)
{
    test::TempFolder temp;
    test::EnvironmentGuard environment;
    environment.set("XDG_DATA_HOME", (temp / "data").string());
    const std::string name = "my shop \xC3\xBC%";
    // The two projects share their last name but not their parent, so they meet only inside the
    // Trash.
    ASSERT_EQ(move_to_trash(make_project(temp / "a" / name)).outcome, TrashOutcome::moved);
    const TrashMove second = move_to_trash(make_project(temp / "b" / name));
    ASSERT_EQ(second.outcome, TrashOutcome::moved) << second.error.message;
    EXPECT_EQ(second.trashed, temp / "data/Trash/files" / (name + ".2"));
    // Each byte outside the plain set is escaped by itself: a blank gives %20, the two bytes of
    // the umlaut give %C3%BC and the percent sign %25. Slashes stay, and the original name is kept
    // without the .2.
    EXPECT_NE(test::read_text(second.info_file).find("\nPath=" + (temp / "b").string() + "/my%20shop%20%C3%BC%25\n"),
              std::string::npos)
        << test::read_text(second.info_file);
}

TEST(Trash, LeavesMissingFoldersAndLinksAlone)
{
    test::TempFolder temp;
    test::EnvironmentGuard environment;
    environment.set("XDG_DATA_HOME", (temp / "data").string());
    EXPECT_EQ(move_to_trash(temp / "nothing").outcome, TrashOutcome::missing);

    const auto real = make_project(temp / "real");
    std::filesystem::create_directory_symlink(real, temp / "link");
    const TrashMove link = move_to_trash(temp / "link");
    EXPECT_EQ(link.outcome, TrashOutcome::failed);
    // The path is examined without following links, so a link is refused as not being a folder and
    // its target is never touched.
    EXPECT_EQ(link.error.message, "lstat: Not a directory");
    EXPECT_TRUE(std::filesystem::is_symlink(temp / "link"));
    EXPECT_TRUE(std::filesystem::exists(real / "public/index.php"));
}

TEST(Trash, NeverCopiesIntoATrashOnAnotherFileSystem)
{
    test::TempFolder temp;
    MemoryFolder memory;
    ASSERT_FALSE(memory.path().empty());
    const auto folder = make_project(temp / "shop");
    // With both halves of the Trash in place, it is the rename that fails and not a missing
    // folder.
    std::filesystem::create_directories(memory.path() / "Trash/files");
    std::filesystem::create_directories(memory.path() / "Trash/info");

    // Naming the bin directly skips the search for a fitting one, which would not have chosen this
    // Trash.
    const TrashMove move = move_to_trash(folder, TrashBin{memory.path() / "Trash", {}});
    EXPECT_EQ(move.outcome, TrashOutcome::other_file_system);
    EXPECT_EQ(move.error.message, "renameat2: Invalid cross-device link");
    EXPECT_TRUE(std::filesystem::exists(folder / "public/index.php"));
    EXPECT_TRUE(std::filesystem::is_empty(memory.path() / "Trash/files"));
    // The info file must be gone as well, or the Trash would list an item that has no content.
    EXPECT_TRUE(std::filesystem::is_empty(memory.path() / "Trash/info"));
}

TEST(Trash, RefusesAFolderWhoseVolumeHasNoTrashOfItsOwn)
{
    // The temporary folder lies on the root file system, whose top an unprivileged user can't
    // write: with the home Trash on a tmpfs, no Trash is on the folder's file system.
    ASSERT_NE(::geteuid(), 0u) << "the tests run as an unprivileged user";
    test::TempFolder temp;
    MemoryFolder memory;
    test::EnvironmentGuard environment;
    environment.set("XDG_DATA_HOME", memory.path().string());
    const auto folder = make_project(temp / "shop");

    EXPECT_FALSE(trash_bin_for(folder, memory.path()).ok());
    const TrashMove move = move_to_trash(folder);
    EXPECT_EQ(move.outcome, TrashOutcome::other_file_system);
    EXPECT_TRUE(std::filesystem::exists(folder / "public/index.php"));
    // The refusal comes before anything is created, so no empty Trash is left behind.
    EXPECT_FALSE(std::filesystem::exists(memory.path() / "Trash"));
}

TEST(Trash, UsesTheVolumesOwnTrashWithAPathRelativeToItsTop)
{
    test::TempFolder temp;
    MemoryFolder memory;
    test::EnvironmentGuard environment;
    environment.set("XDG_DATA_HOME", (temp / "data").string());
    // Here the project is on the tmpfs and the home Trash is not, the reverse of the test above.
    const auto folder = make_project(memory.path() / "shop");

    const TrashMove move = move_to_trash(folder);
    ASSERT_EQ(move.outcome, TrashOutcome::moved) << move.error.message;
    const std::filesystem::path bin = "/dev/shm/.Trash-" + std::to_string(::getuid());
    EXPECT_EQ(move.trashed.parent_path(), bin / "files");
    // The info is read before the clean-up below removes it.
    const std::string info = test::read_text(move.info_file);
    // The volume's Trash lies outside both temporary folders, so neither of their destructors
    // would clear these two away.
    std::filesystem::remove_all(move.trashed);
    std::filesystem::remove(move.info_file);
    // The path is relative to /dev/shm, as in zephrakon-trash-XXXXXX/shop, so it stays right when
    // the volume is mounted elsewhere.
    EXPECT_NE(info.find("\nPath=" + memory.path().filename().string() + "/shop\n"), std::string::npos) << info;
    EXPECT_FALSE(std::filesystem::exists(temp / "data/Trash"));
}

}  // namespace
}  // namespace zephrakon::platform

/*
 * Covers finding the nearest project file from a folder upwards, and editing that file through a
 * callback that gets the old text and returns the new text or a refusal. The two treat links
 * differently: the search accepts a link to a plain file, while an edit refuses it. Tests build
 * small trees in a temporary folder and change modes to show which files are passed over.
 */
#include "core/projects/project_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

namespace fs = std::filesystem;

// Expected both for a link and for a folder that has the file's name.
const std::string NotPlain = "zephrakon.json isn't a plain file, so Zephrakon won't change it";
// One message covers both causes, so a file whose status can't be read gives it too.
const std::string TooLarge = "zephrakon.json can't be read, or is larger than 64 KB";

// Makes an edit that adds tail to the old text. The tail is captured by value because the returned
// function outlives this call.
ProjectFileChange append(std::string tail)
{
    return [tail](const std::string& text) -> base::Result<std::string> { return text + tail; };
}

TEST(FindProjectFile, NearestFileUpwards)
{
    test::TempFolder folder;
    auto outer = folder.write("work/zephrakon.json", "{}");
    auto inner = folder.write("work/site/zephrakon.json", "{}");
    fs::create_directories(folder / "work/site/public/css");
    folder.write("work/site/public/index.php", "<?php");

    EXPECT_EQ(find_project_file(folder / "work/site/public"), inner);
    EXPECT_EQ(find_project_file(folder / "work/site/public/css/"), inner);
    EXPECT_EQ(find_project_file(folder / "work/site"), inner);
    // The start may be a file; the search then begins in the folder that holds it.
    EXPECT_EQ(find_project_file(folder / "work/site/public/index.php"), inner);
    // The dots are resolved before the search: public/../.. is work, so the outer file is found,
    // not the inner one.
    EXPECT_EQ(find_project_file(folder / "work/site/public/../.."), outer);
    // Folders that don't exist are passed on the way up.
    EXPECT_EQ(find_project_file(folder / "work/missing/deeper"), outer);
    // Holds only while no folder above the temporary one has an acceptable project file.
    EXPECT_EQ(find_project_file(folder.path()), std::nullopt);
}

TEST(FindProjectFile, RelativeFolderStartsAtTheCurrentFolder)
{
    test::TempFolder folder;
    auto file = folder.write("site/zephrakon.json", "{}");
    fs::create_directories(folder / "site/public");
    // The current folder belongs to the whole process, so it is put back before the result is
    // checked.
    fs::path previous = fs::current_path();
    fs::current_path(folder / "site");
    auto found = find_project_file("public");
    fs::current_path(previous);
    EXPECT_EQ(found, file);
}

TEST(FindProjectFile, PassesOverFoldersAndFollowsLinksToFiles)
{
    test::TempFolder folder;
    auto outer = folder.write("work/zephrakon.json", "{}");
    fs::create_directories(folder / "work/site/zephrakon.json");
    EXPECT_EQ(find_project_file(folder / "work/site"), outer);

    auto target = folder.write("work/linked/real.json", "{}");
    fs::create_symlink(target, folder / "work/linked/zephrakon.json");
    // The result is the link's own path, not that of real.json.
    EXPECT_EQ(find_project_file(folder / "work/linked"), folder / "work/linked/zephrakon.json");

    fs::create_directories(folder / "work/dangling");
    fs::create_symlink(folder / "nowhere.json", folder / "work/dangling/zephrakon.json");
    // A link that leads nowhere counts as no file, and the search goes on upwards.
    EXPECT_EQ(find_project_file(folder / "work/dangling"), outer);
}

TEST(FindProjectFile, SkipsFilesThatOtherUsersCanChange)
{
    test::TempFolder folder;
    auto safe = folder.write("work/zephrakon.json", "{}");

    // A folder anyone can write: anyone could have put the file there.
    auto shared = folder.write("work/shared/zephrakon.json", "{}");
    // Write permission on a folder is enough to replace its entries, whatever the file's own mode
    // is.
    ASSERT_EQ(::chmod((folder / "work/shared").c_str(), 0777), 0);
    EXPECT_EQ(find_project_file(folder / "work/shared"), safe);
    ASSERT_EQ(::chmod((folder / "work/shared").c_str(), 0755), 0);
    EXPECT_EQ(find_project_file(folder / "work/shared"), shared);

    // A file anyone can write, in a folder of ours.
    ASSERT_EQ(::chmod(shared.c_str(), 0666), 0);
    // The folder is back at 0755, so the file's mode alone makes the search pass it over.
    EXPECT_EQ(find_project_file(folder / "work/shared"), safe);

    // A link of ours that leads to a file anyone can write.
    fs::create_directories(folder / "work/linked");
    fs::create_symlink(shared, folder / "work/linked/zephrakon.json");
    // The mode that counts is the target's, which is still 0666 here.
    EXPECT_EQ(find_project_file(folder / "work/linked"), safe);

    // Writable by the user's own group only: still the user's.
    ASSERT_EQ(::chmod(shared.c_str(), 0664), 0);
    ASSERT_EQ(::chmod((folder / "work/shared").c_str(), 0775), 0);
    EXPECT_EQ(find_project_file(folder / "work/shared"), shared);
}

TEST(EditProjectFile, CreatesReplacesAndRefuses)
{
    test::TempFolder folder;
    std::string error;
    // A missing file reaches the callback as empty text, so appending gives just the tail.
    ASSERT_TRUE(test::kept(edit_project_file(folder.path(), append("{}\n")), error)) << error;
    EXPECT_EQ(test::read_text(folder / "zephrakon.json"), "{}\n");
    ASSERT_TRUE(test::kept(edit_project_file(folder.path(), append("x")), error)) << error;
    EXPECT_EQ(test::read_text(folder / "zephrakon.json"), "{}\nx");

    auto refuse = [](const std::string&) -> base::Result<std::string> { return base::failed("no thanks"); };
    EXPECT_FALSE(test::kept(edit_project_file(folder.path(), refuse), error));
    EXPECT_EQ(error, "no thanks");
    EXPECT_EQ(test::read_text(folder / "zephrakon.json"), "{}\nx");
    // No temporary file may be left behind, neither by the two writes nor by the refusal.
    for (const auto& entry : fs::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename(), "zephrakon.json");
}

TEST(EditProjectFile, SizeLimitIsInclusive)
{
    test::TempFolder folder;
    std::string error;
    // 64 KB is 65536 bytes; exactly that much is still accepted, and one byte more is refused
    // below.
    folder.write("fits/zephrakon.json", std::string(65536, ' '));
    std::size_t seen = 0;
    auto measure = [&](const std::string& text) -> base::Result<std::string> {
        seen = text.size();
        return std::string("{}\n");
    };
    EXPECT_TRUE(test::kept(edit_project_file(folder / "fits", measure), error)) << error;
    EXPECT_EQ(seen, 65536u);

    auto big = folder.write("big/zephrakon.json", std::string(65537, ' '));
    // Adding nothing would be a harmless edit, so only the size can cause this refusal.
    EXPECT_FALSE(test::kept(edit_project_file(folder / "big", append("")), error));
    EXPECT_EQ(error, TooLarge);
    EXPECT_EQ(fs::file_size(big), 65537u);
}

TEST(EditProjectFile, NeverWritesThroughALinkOrOverAFolder)
{
    test::TempFolder folder;
    std::string error;
    auto target = folder.write("elsewhere.json", "{}");
    fs::create_directories(folder / "linked");
    fs::create_symlink(target, folder / "linked/zephrakon.json");
    EXPECT_FALSE(test::kept(edit_project_file(folder / "linked", append("x")), error));
    EXPECT_EQ(error, NotPlain);
    EXPECT_EQ(test::read_text(target), "{}");
    // The link must still be a link: replacing it with a plain file would be wrong too, even with
    // the target untouched.
    EXPECT_TRUE(fs::is_symlink(folder / "linked/zephrakon.json"));

    fs::create_directories(folder / "folder/zephrakon.json");
    EXPECT_FALSE(test::kept(edit_project_file(folder / "folder", append("x")), error));
    EXPECT_EQ(error, NotPlain);
    EXPECT_TRUE(fs::is_directory(folder / "folder/zephrakon.json"));
}

TEST(EditProjectFile, UnknownStatusIsNotTakenAsMissing)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root passes every permission check";
    test::TempFolder folder;
    auto file = folder.write("locked/zephrakon.json", "{\"php\": \"8.4\"}");
    // Without the execute bit, looking up the file fails with a permission error, not as missing.
    // Taken as missing, the edit would start from empty text instead of the real settings.
    ASSERT_EQ(::chmod((folder / "locked").c_str(), 0600), 0);  // entries can't be looked up
    std::string error;
    EXPECT_FALSE(test::kept(edit_project_file(folder / "locked", append("x")), error));
    EXPECT_EQ(error, TooLarge);
    // The mode has to be restored before the file can be read again.
    ASSERT_EQ(::chmod((folder / "locked").c_str(), 0755), 0);
    EXPECT_EQ(test::read_text(file), "{\"php\": \"8.4\"}");
}

}  // namespace
}  // namespace zephrakon::core

/*
 * Checks which files a backup takes from a project folder, and how the dependency folders it
 * leaves out are made again on restore. collect_files walks the folder and returns the entries
 * with their total size, the number of links passed over and the names that couldn't be kept. An
 * odd name is reported and the walk goes on, whereas a folder that can't be read fails the whole
 * call. The tests build real files, links and permissions in a temporary folder.
 */
#include "core/backup/backup_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> names_of(const FileList& list)
{
    // Keeps the order of the list, so a comparison with the result checks the sorting as well as
    // the choice of files.
    std::vector<std::string> names;
    for (const FileEntry& entry : list.entries)
        names.push_back(entry.name);
    return names;
}

TEST(CollectFiles, ListsFilesInByteOrderWithoutLinksOrTheBackupsOwnFiles)
{
    test::TempFolder temp;
    const fs::path project = temp / "shop";
    temp.write("shop/b.txt", "bb");
    temp.write("shop/a/z.txt", "z");
    temp.write("shop/.env", "DB=1");
    temp.write("shop/Vendor/autoload.php", "x");
    temp.write("shop/src/vendor/kept.php", "x");
    temp.write("shop/ZEPHRAKON-BACKUP.JSON", "{}");
    temp.write("shop/src/zephrakon-backup.json", "{}");
    temp.write("shop/.Zephrakon/Database.SQL", "--");
    temp.write("shop/.zephrakon/other.sql", "--");
    temp.write("outside/secret.txt", "s");
    fs::create_directories(project / "empty");
    fs::create_symlink(temp / "outside", project / "linked-folder");
    fs::create_symlink(temp / "outside/secret.txt", project / "linked-file");

    // The exclusion ignores case but applies only at the top of the project: Vendor/ goes and
    // src/vendor/ stays. The backup's own manifest and .zephrakon/database.sql are treated
    // likewise, so the manifest under src/ and other.sql are kept.
    const auto listed = collect_files(project, {"vendor"});
    ASSERT_TRUE(listed) << listed.error();
    const FileList& list = *listed;
    EXPECT_EQ(names_of(list),
              (std::vector<std::string>{".env", ".zephrakon/other.sql", "a/z.txt", "b.txt", "src/vendor/kept.php",
                                        "src/zephrakon-backup.json"}));
    // The two links are counted but not followed, so nothing from outside/ gets into the list.
    EXPECT_EQ(list.links, 2u);
    // The sizes in list order, 12 bytes in all. The left-out files and the empty folder add
    // nothing.
    EXPECT_EQ(list.total_bytes, 4u + 2u + 1u + 2u + 1u + 2u);
    EXPECT_TRUE(list.unkept.empty());
    EXPECT_EQ(list.entries[3].path, project / "b.txt");
    EXPECT_EQ(list.entries[3].size, 2u);
}

TEST(CollectFiles, NamesAnUnpackWouldChangeAreLeftOutAndReported)
{
    test::TempFolder temp;
    const fs::path project = temp / "shop";
    temp.write("shop/ok.txt", "1");
    temp.write("shop/back\\slash.txt", "2");
    temp.write("shop/what?.txt", "3");
    temp.write(std::string("shop/latin-\xE9.txt"), "4");
    // A lone 0xFF byte isn't valid UTF-8. Since the folder's name can't be kept, the folder is
    // reported once as bad-?/ and the file inside it isn't listed anywhere.
    temp.write(std::string("shop/bad-\xFF/inner.txt"), "5");
    const auto listed = collect_files(project, {});
    ASSERT_TRUE(listed) << listed.error();
    const FileList& list = *listed;
    EXPECT_EQ(names_of(list), std::vector<std::string>{"ok.txt"});
    std::vector<std::string> unkept = list.unkept;
    // Sorted here so that the test doesn't depend on the order in which the names are reported.
    std::sort(unkept.begin(), unkept.end());
    EXPECT_EQ(unkept, (std::vector<std::string>{"back\\slash.txt", "bad-?/", "latin-?.txt", "what?.txt"}));
}

TEST(CollectFiles, RefusedFolders)
{
    test::TempFolder temp;
    temp.write("real/a.txt", "a");
    fs::create_symlink(temp / "real", temp / "link");
    temp.write("file.txt", "x");
    fs::create_directories(temp / "empty");
    struct Row {
        const char* name;
        fs::path folder;
        std::string message;
    };
    // A link is refused even though it leads to a real folder, and a missing path gets the same
    // message as a file. An empty folder, tested after the loop, is a success with no entries.
    const Row rows[] = {
        {"a link to a folder", temp / "link", (temp / "link").string() + " isn't a folder"},
        {"a file", temp / "file.txt", (temp / "file.txt").string() + " isn't a folder"},
        {"missing", temp / "missing", (temp / "missing").string() + " isn't a folder"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto list = collect_files(row.folder, {});
        ASSERT_FALSE(list);
        EXPECT_EQ(list.error(), row.message);
    }
    const auto empty = collect_files(temp / "empty", {});
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->entries.empty());
}

TEST(CollectFiles, AnUnreadableSubFolderFailsTheWholeWalk)
{
    // Root isn't held back by permission bits, so the walk would succeed and the test would fail
    // for no good reason.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    test::TempFolder temp;
    temp.write("shop/a.txt", "a");
    temp.write("shop/locked/b.txt", "b");
    ASSERT_EQ(::chmod((temp / "shop/locked").c_str(), 0), 0);
    // The mode is put back before the result is checked, because a failing ASSERT leaves the test
    // at once and a folder with mode 0 can't be emptied by its owner.
    const auto list = collect_files(temp / "shop", {});
    ::chmod((temp / "shop/locked").c_str(), 0700);
    ASSERT_FALSE(list);
    // The error names the sub-folder and not the project. A list that merely lacked b.txt would
    // look complete, so a.txt isn't returned either.
    EXPECT_EQ(list.error(), "can't read " + (temp / "shop/locked").string() + ": Permission denied");
}

TEST(DependencyFolders, PresentOnesAndTheStepsThatMakeThemAgain)
{
    test::TempFolder temp;
    fs::create_directories(temp / "p/node_modules");
    fs::create_directories(temp / "p/vendor");
    fs::create_directories(temp / "elsewhere");
    fs::create_symlink(temp / "elsewhere", temp / "p/.venv");
    // The order is fixed and not alphabetical: vendor comes first although node_modules was made
    // first. The .venv link is left out even though it leads to a folder.
    EXPECT_EQ(present_dependency_folders(temp / "p"), (std::vector<std::string>{"vendor", "node_modules"}));

    temp.write("q/composer.json", "{}");
    temp.write("q/package.json", "{}");
    temp.write("q/requirements.txt", "flask");
    fs::create_directories(temp / "q/node_modules");
    const auto labels = [](const std::vector<InstallStep>& steps) {
        std::vector<std::string> result;
        for (const InstallStep& step : steps)
            result.push_back(step.tool + ": " + step.label);
        return result;
    };
    // The node_modules folder already exists in q, so package.json leads to no step. The missing
    // .venv needs two, and their order matters, as the environment must exist before pip can
    // install into it.
    EXPECT_EQ(labels(restore_install_steps(temp / "q", {"vendor", "node_modules", ".venv"})),
              (std::vector<std::string>{"composer: composer install", "python: python -m venv .venv",
                                        "pip: pip install -r requirements.txt"}));
    // Folder names are matched with case here, unlike the exclusions of collect_files, so Vendor
    // yields no step even with composer.json present.
    EXPECT_TRUE(restore_install_steps(temp / "q", {"Vendor"}).empty());
    EXPECT_TRUE(restore_install_steps(temp / "p", {"vendor"}).empty());  // no composer.json
}

}  // namespace
}  // namespace zephrakon::core

/*
 * Checks which folders may be moved to the Trash and then moves real ones inside a temporary
 * folder. A TrashGuard lists the protected places; the path rules are tried on plain text first,
 * then on disk with links resolved. TrashMover runs the checks and the moves on threads, calls its
 * target once for each result, and keeps the results until they are taken. The guard goes along
 * with both the check and the move, so a folder is judged again at the moment it would leave.
 */
#include "window/wizard/trash_mover.h"

#include <atomic>
#include <chrono>

#include <gtest/gtest.h>

#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace zephrakon::window {
namespace {

namespace fs = std::filesystem;

TEST(TrashGuard, RefusesProtectedPlacesAndAllowsOrdinaryFolders)
{
    TrashGuard guard;
    // These folders and whatever holds them are refused, but a folder inside them may go: /home
    // and /home/ana/Documents are refused, /home/ana/Documents/shop is not. The project, data,
    // system and Trash lists below also protect what lies inside their folders.
    guard.must_not_contain = {"/home/ana", "/home/ana/Documents", "/home/ana/Zephrakon"};
    guard.data_folders = {"/home/ana/.local/share/zephrakon"};
    guard.system_folders = system_folder_list();
    guard.project_folders = {"/home/ana/Zephrakon/blog"};
    guard.trash_folders = {"/home/ana/.local/share/Trash"};
    struct Row {
        const char* name;
        fs::path folder;
        bool refused;
    };
    // Paths are compared part by part after dots and a trailing slash are resolved, so x/../blog
    // is the project blog, while blog2 and Blog are other folders. The volume's Trash is in none
    // of the guard's lists and is refused for the form of its path.
    const Row rows[] = {
        {"the root", "/", true},
        {"a relative path", "Zephrakon/shop", true},
        {"the home folder", "/home/ana", true},
        {"holds the home folder", "/home", true},
        {"Documents itself", "/home/ana/Documents/", true},
        {"inside Documents", "/home/ana/Documents/shop", false},
        {"the projects folder", "/home/ana/Zephrakon", true},
        {"an ordinary project", "/home/ana/Zephrakon/shop", false},
        {"letter case makes another folder", "/home/ana/Zephrakon/Blog", false},
        {"inside another project", "/home/ana/Zephrakon/blog/sub", true},
        {"another project through dots", "/home/ana/Zephrakon/x/../blog", true},
        {"a sibling named like a project", "/home/ana/Zephrakon/blog2", false},
        {"inside the data folder", "/home/ana/.local/share/zephrakon/www", true},
        {"a system folder", "/usr/share/nginx", true},
        {"inside the home Trash", "/home/ana/.local/share/Trash/files/shop", true},
        {"inside a volume's Trash", "/media/disk/.Trash-1000/files/shop", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(place_refused(row.folder, {}, guard), row.refused);
    }
    // The path as given is checked as well as the final one.
    EXPECT_TRUE(place_refused("/srv/shop", "/home/ana/Zephrakon", guard));
}

TEST(TrashGuard, KeepsTheTopsOfTheTreeAndTheUsersSettings)
{
    test::EnvironmentGuard environment;
    // Both variables must be set before known_user_guard() runs, because the expected rows are
    // about this made-up user's folders and not those of the account running the test.
    environment.set("HOME", "/home/ana");
    environment.set("XDG_DATA_HOME", "/home/ana/.local/share");
    const TrashGuard guard = known_user_guard();
    struct Row {
        const char* name;
        fs::path folder;
        bool refused;
    };
    // For /var and /srv the top itself is refused, while a site further down, such as
    // /var/www/shop, can still be moved.
    const Row rows[] = {
        {"/var itself", "/var", true},
        {"a site in /var/www", "/var/www/shop", false},
        {"/srv", "/srv", true},
        {"the settings folder", "/home/ana/.config/shop", true},
        {"the home Trash", "/home/ana/.local/share/Trash/files/shop", true},
        {"a project in the home folder", "/home/ana/sites/shop", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(place_refused(row.folder, {}, guard), row.refused);
    }
}

TEST(TrashGuard, KnowsAProtectedFolderUnderItsLinkedName)
{
    test::TempFolder temp;
    fs::create_directories(temp / "real/blog");
    fs::create_directories(temp / "real/shop");
    fs::create_directory_symlink(temp / "real", temp / "link");
    TrashGuard guard;
    // The guard names the project through the link and the question below names it through the
    // real folder. The two texts don't match until with_final_paths() has resolved the guard's
    // entries.
    guard.project_folders = {temp / "link/blog"};
    EXPECT_TRUE(trash_refused(temp / "real/blog", with_final_paths(guard)));
    EXPECT_FALSE(trash_refused(temp / "real/shop", with_final_paths(guard)));
    // A folder that is itself a link never moves.
    EXPECT_TRUE(trash_refused(temp / "link", with_final_paths(TrashGuard{})));
    // The guard is empty here, so the refusal comes from the folder not being there.
    EXPECT_TRUE(trash_refused(temp / "missing", with_final_paths(TrashGuard{})));
}

// Three different words, so that a message in a result tells which reason was chosen.
const TrashTexts TrashRefusalTexts{"refused", "missing", "other file system"};

TEST(TrashMover, ChecksAndMovesOnThreadsAndAnnouncesEachResult)
{
    test::TempFolder temp;
    test::EnvironmentGuard environment;
    // The home Trash is looked for under this folder, so the moved project lands in the temporary
    // folder and not in the Trash of whoever runs the test.
    environment.set("XDG_DATA_HOME", (temp / "data").string());
    fs::create_directories(temp / "projects/shop/public");
    fs::create_directories(temp / "projects/blog");
    TrashGuard guard;
    // "projects" can't be moved because it is listed here, yet "projects/shop" inside it can.
    // "projects/blog" is refused as another project's folder.
    guard.must_not_contain = {temp / "projects"};
    guard.project_folders = {temp / "projects/blog"};

    TrashMover mover;
    EXPECT_TRUE(mover.take_finished().empty());
    EXPECT_TRUE(mover.take_results().empty());
    // The target may be called from the mover's threads while the test reads the count, so the
    // counter is atomic.
    std::atomic<int> announced = 0;
    mover.set_target([&] { ++announced; });

    mover.start("shop", (temp / "projects/shop").string(), guard);
    mover.start("everything", (temp / "projects").string(), guard);
    ASSERT_TRUE(test::wait_until([&] { return announced == 2; }, std::chrono::seconds(10)));
    std::vector<TrashCheckResult> checks = mover.take_results();
    ASSERT_EQ(checks.size(), 2u);
    // The threads finish in no fixed order. Sorting by name downwards puts "shop" at index 0 and
    // "everything" at index 1.
    std::sort(checks.begin(), checks.end(), [](const auto& a, const auto& b) { return a.name > b.name; });
    EXPECT_EQ(checks[0].verdict, FolderVerdict::move_to_trash);
    EXPECT_EQ(checks[1].verdict, FolderVerdict::nothing);
    // Taking the results empties the store, so each one is handed out once.
    EXPECT_TRUE(mover.take_results().empty());

    mover.start_remove("shop", 1, (temp / "projects/shop").string(), guard, TrashRefusalTexts);
    mover.start_remove("blog", 0, (temp / "projects/blog").string(), guard, TrashRefusalTexts);
    // The counter goes on from the two checks, so the two moves bring it to 4.
    ASSERT_TRUE(test::wait_until([&] { return announced == 4; }, std::chrono::seconds(10)));
    EXPECT_FALSE(mover.busy());
    std::vector<TrashMoveResult> moves = mover.take_finished();
    ASSERT_EQ(moves.size(), 2u);
    std::sort(moves.begin(), moves.end(), [](const auto& a, const auto& b) { return a.name > b.name; });
    EXPECT_EQ(moves[0].status, TrashStatus::moved);
    // The tag given to start_remove() comes back with the result, which lets a caller match the
    // two.
    EXPECT_EQ(moves[0].tag, 1);
    EXPECT_EQ(moves[0].trashed, (temp / "data/Trash/files/shop").string());
    EXPECT_FALSE(fs::exists(temp / "projects/shop"));
    // Another project's folder is refused at the move too, and stays.
    EXPECT_EQ(moves[1].status, TrashStatus::failed);
    EXPECT_EQ(moves[1].message, "refused");
    EXPECT_TRUE(fs::exists(temp / "projects/blog"));
}

TEST(TrashMover, WordsAFolderThatCantGoToATrash)
{
    test::TempFolder temp;
    test::EnvironmentGuard environment;
    // The home Trash on a tmpfs: the temporary folder's own file system has no Trash for this
    // unprivileged user (its top isn't writable), so the folder is refused and stays.
    environment.set("XDG_DATA_HOME", "/dev/shm/zephrakon-no-such-trash-home");
    fs::create_directories(temp / "shop");
    // The guard is empty, so the verdict rests on the file system alone. The move below reaches
    // the same conclusion by itself and reports it with the third text.
    EXPECT_EQ(trash_verdict((temp / "shop").string(), {}), FolderVerdict::no_trash);
    const TrashMoveResult moved = trash_folder("shop", 0, (temp / "shop").string(), {}, TrashRefusalTexts);
    EXPECT_EQ(moved.status, TrashStatus::failed);
    EXPECT_EQ(moved.message, "other file system");
    EXPECT_TRUE(fs::exists(temp / "shop"));
    // This folder was never made, and that gives the second text instead of the one about file
    // systems.
    EXPECT_EQ(trash_folder("gone", 0, (temp / "gone").string(), {}, TrashRefusalTexts).message, "missing");
}

}  // namespace
}  // namespace zephrakon::window

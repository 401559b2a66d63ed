/*
 * Exercises the path rules that decide what a clean-up may enter and how it reports what it leaves
 * alone. The pure comparisons work on made-up paths, while the protection and link checks need
 * real folders and symbolic links in a temporary folder. Refusals end up as SkippedItem entries,
 * whose displayed path, wording and one-entry-per-path rule are checked as well.
 */
#include "core/cleanup/clean_paths.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

TEST(PathWithin, ComparesWholeElementsOfTheNormalForm)
{
    // Whole elements are compared, not characters: "/data/shop2" begins with the text
    // "/data/shop", yet its element "shop2" isn't "shop". Dots go first, so
    // "/data/other/../shop/x" is treated as "/data/shop/x".
    const struct {
        const char* name;
        const char* path;
        const char* folder;
        bool within;
    } rows[] = {
        {"the folder itself", "/data/shop", "/data/shop", true},
        {"below it", "/data/shop/logs/a.log", "/data/shop", true},
        {"a trailing slash on the folder", "/data/shop/x", "/data/shop/", true},
        {"a name with a 2 appended", "/data/shop2", "/data/shop", false},
        {"dots resolved first", "/data/other/../shop/x", "/data/shop", true},
        {"other capitals are another folder", "/data/Shop/x", "/data/shop", false},
        {"an empty folder holds nothing", "/data", "", false},
        {"the root holds all", "/data/x", "/", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(path_within(row.path, row.folder), row.within);
    }
}

TEST(ProtectedBy, FindsTheLabelOfTheFolderHoldingOrHeld)
{
    TempFolder temp;
    fs::create_directories(temp / "data/web/logs");
    fs::create_directories(temp / "sites/shop");
    fs::create_directory_symlink(temp / "sites/shop", temp / "shop-link");
    // Labels pair with folders by position, and there may be fewer of them. The second folder then
    // yields an empty string, which still means protected; a path that isn't protected yields no
    // value at all.
    CleanContext context;
    context.protected_folders = {temp / "shop-link", temp / "data/web/logs/www"};
    context.labels = {"project:shop"};

    // The project is protected in its final form too, and the second folder has no label.
    EXPECT_EQ(protected_by(temp / "sites/shop/x.log", temp / "data", context, false), "project:shop");
    EXPECT_EQ(protected_by(temp / "data/web/logs/www/a", temp / "data", context, false), "");
    // A candidate that holds a protected folder counts only when asked.
    EXPECT_FALSE(protected_by(temp / "data/web/logs", temp / "data", context, false));
    // With the last argument true, the folder is held back because deleting it would take the
    // protected "www" below it along.
    EXPECT_EQ(protected_by(temp / "data/web/logs", temp / "data", context, true), "");
    EXPECT_FALSE(protected_by(temp / "data/web/apps", temp / "data", context, true));
}

TEST(NoLinkBelow, NamesTheFirstLinkOnTheWayAndWalkableFolderReportsIt)
{
    TempFolder temp;
    fs::create_directories(temp / "data/web");
    fs::create_directories(temp / "elsewhere/logs");
    fs::create_directory_symlink(temp / "elsewhere", temp / "data/web/apps");
    fs::path link;

    // Parts that don't exist are no obstacle, as there is no link among them.
    EXPECT_TRUE(no_link_below(temp / "data", temp / "data/web/missing/deeper", link));
    // The root itself isn't below the root, and "data/../elsewhere" leaves it once the dots are
    // resolved. Both fail without naming a link, so an empty `link` tells these cases from a real
    // link.
    EXPECT_FALSE(no_link_below(temp / "data", temp / "data", link));
    EXPECT_FALSE(no_link_below(temp / "data", temp / "data/../elsewhere", link));
    EXPECT_TRUE(link.empty());
    // The path goes through the link, so the link is what gets named and not the folder beyond it.
    EXPECT_FALSE(no_link_below(temp / "data", temp / "data/web/apps/logs", link));
    EXPECT_EQ(link, temp / "data/web/apps");

    std::vector<SkippedItem> skipped;
    EXPECT_FALSE(walkable_folder(temp / "data", temp / "data/web/apps/logs", CleanContext{}, &skipped));
    EXPECT_FALSE(walkable_folder(temp / "data", temp / "data/web/apps", CleanContext{}, &skipped));
    // Both calls above run into the same link, so they share a single entry, shown relative to the
    // data folder.
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0].path, "web/apps");
    EXPECT_EQ(skipped[0].reason, "link");
    EXPECT_EQ(skipped[0].explanation, "it's a link; Zephrakon doesn't follow links");
    EXPECT_EQ(skipped[0].inside, "");
    EXPECT_TRUE(walkable_folder(temp / "data", temp / "data/web", CleanContext{}, &skipped));
}

TEST(AddSkipped, ExplainsEachReasonOncePerPath)
{
    const fs::path data = "/data";
    const struct {
        const char* name;
        const char* reason;
        const char* label;
        const char* explanation;
        const char* inside;
    } rows[] = {
        {"in use", "in_use", "", "in use by another program", ""},
        {"unreadable", "unreadable", "", "it couldn't be read", ""},
        {"hard link", "hard_link", "", "it has another name (a hard link), so it's left as it is", ""},
        {"a project", "protected", "project:shop", "it's inside project shop", "project:shop"},
        {"the projects folder", "protected", "projects", "it's inside the projects folder", "projects"},
        {"the www folder", "protected", "www", "it's inside the www folder", "www"},
        {"no label", "protected", "", "it's a project's folder, the projects folder or the www folder", ""},
        {"anything else", "odd", "www", "it isn't something the clean-up removes", ""},
    };
    // The label matters for the reason "protected" alone; the "odd" row passes "www" and still
    // ends with an empty `inside`. The sentence drops the "project:" prefix that `inside` keeps.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<SkippedItem> skipped;
        add_skipped(&skipped, data, "/data/web/logs/a.log", row.reason, row.label);
        // A second report for the same path is dropped even with another reason, so the first
        // explanation stands.
        add_skipped(&skipped, data, "/data/web/logs/a.log", "in_use", "");
        ASSERT_EQ(skipped.size(), 1u);
        EXPECT_EQ(skipped[0].path, "web/logs/a.log");
        EXPECT_EQ(skipped[0].reason, row.reason);
        EXPECT_EQ(skipped[0].explanation, row.explanation);
        EXPECT_EQ(skipped[0].inside, row.inside);
    }
    // A caller that doesn't want the list may pass null. A path outside the data folder is
    // displayed in full.
    add_skipped(nullptr, data, "/data/x", "link", "");
    EXPECT_EQ(clean_display_path("/elsewhere/x", data), "/elsewhere/x");
}

}  // namespace
}  // namespace zephrakon::core

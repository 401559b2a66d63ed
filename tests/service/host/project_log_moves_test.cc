/*
 * Checks on real files in temporary folders how a log moves to a new name, alone and as part of a
 * whole project. A table of starting contents goes through move_log_file, with a fresh folder for
 * each row. Then move_project_logs renames the logs of two projects in a data folder laid out by
 * hand.
 */
#include "service/host/project_log_moves.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace zephrakon::service {
namespace {

namespace fs = std::filesystem;

// A missing file gives nullopt and an empty one gives "", so a comparison can tell the two apart.
std::optional<std::string> content(const fs::path& file)
{
    if (!fs::exists(file))
        return std::nullopt;
    return test::read_text(file);
}

TEST(MoveLogFile, KeepsATargetThatHoldsSomething)
{
    // A nullopt means the file isn't there. In the last row b.log keeps its "b\n", the source's
    // "a\n" goes to b.log.old and the "older\n" there is lost. An empty b.log counts as free and
    // is replaced.
    const struct {
        const char* name;
        std::optional<std::string> from, to, old;
        std::optional<std::string> to_after, old_after;
    } rows[] = {
        {"no source", std::nullopt, "kept\n", std::nullopt, "kept\n", std::nullopt},
        {"no target", "a\n", std::nullopt, std::nullopt, "a\n", std::nullopt},
        {"empty target", "a\n", "", std::nullopt, "a\n", std::nullopt},
        {"target with text", "a\n", "b\n", "older\n", "b\n", "a\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::TempFolder temp;
        const fs::path from = temp / "a.log";
        const fs::path to = temp / "b.log";
        if (row.from)
            temp.write("a.log", *row.from);
        if (row.to)
            temp.write("b.log", *row.to);
        if (row.old)
            temp.write("b.log.old", *row.old);
        move_log_file(from, to);
        // Holds for the first row too, where there was no source to begin with.
        EXPECT_FALSE(fs::exists(from));
        EXPECT_EQ(content(to), row.to_after);
        EXPECT_EQ(content(temp / "b.log.old"), row.old_after);
    }
}

TEST(MoveProjectLogs, MovesTheSiteLogAndTheAppLog)
{
    test::TempFolder data;
    data.write("web/logs/sites/shop.log", "1 200 0 GET /\n");
    data.write("web/apps/shop.log", "listening\n");
    data.write("web/logs/sites/blog.log", "blog's own\n");
    move_project_logs(data.path(), "shop", "store");
    EXPECT_EQ(content(data / "web/logs/sites/store.log"), "1 200 0 GET /\n");
    EXPECT_EQ(content(data / "web/apps/store.log"), "listening\n");
    EXPECT_FALSE(fs::exists(data / "web/logs/sites/shop.log"));
    EXPECT_FALSE(fs::exists(data / "web/apps/shop.log"));

    // A project that never had an app log leaves the apps folder as it was.
    move_project_logs(data.path(), "blog", "news");
    EXPECT_EQ(content(data / "web/logs/sites/news.log"), "blog's own\n");
    EXPECT_FALSE(fs::exists(data / "web/apps/news.log"));
}

}  // namespace
}  // namespace zephrakon::service

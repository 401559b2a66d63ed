/*
 * Compares whole results from two helpers: one merges a base environment with settings and
 * removals into a sorted list, the other quotes a word for the shell.
 */
#include "core/processes/child_process.h"

#include <gtest/gtest.h>

namespace zephrakon::core {
namespace {

TEST(BuildEnvironmentBlock, AppliesRemovalsThenSettingsAndSortsByName)
{
    struct Row {
        const char* name;
        std::vector<std::string> base;
        std::vector<std::pair<std::string, std::string>> set;
        std::vector<std::string> unset;
        std::vector<std::string> expected;
    };
    // Removals touch only the base, so a name both unset and set ends up with its set value.
    // Sorting is by bytes, which puts PATH before path.
    const Row rows[] = {
        {"names are case-sensitive", {"PATH=/bin", "HOME=/h"}, {{"path", "x"}}, {}, {"HOME=/h", "PATH=/bin", "path=x"}},
        {"unset and set: the set value", {"A=1"}, {{"A", "2"}}, {"A"}, {"A=2"}},
        {"the last pair wins", {}, {{"B", "1"}, {"B", "2"}}, {}, {"B=2"}},
        {"an empty value still defines", {}, {{"E", ""}}, {}, {"E="}},
        {"unset takes only that name", {"AB=1", "A=2", "ABC=3"}, {}, {"AB"}, {"A=2", "ABC=3"}},
        {"stable for equal names", {"Z=1", "M=2", "Z=3"}, {}, {}, {"M=2", "Z=1", "Z=3"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(build_environment_block(row.base, row.set, row.unset), row.expected);
    }
}

TEST(ShellQuote, KeepsEveryCharacter)
{
    EXPECT_EQ(shell_quote(""), "''");
    EXPECT_EQ(shell_quote("a b"), "'a b'");
    // Nothing can be escaped inside single quotes, so the quoting closes, adds \' and opens again.
    EXPECT_EQ(shell_quote("it's $HOME"), "'it'\\''s $HOME'");
}

}  // namespace
}  // namespace zephrakon::core

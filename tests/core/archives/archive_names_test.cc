#include "core/archives/archive_names.h"

#include <gtest/gtest.h>

namespace zephrakon::core {
namespace {

TEST(ArchiveNames, SafeAndUnsafeNames)
{
    struct Row {
        const char* name;
        std::string input;
        bool unicode;
        std::optional<std::vector<std::string>> expected;
    };
    using Parts = std::vector<std::string>;
    const Row rows[] = {
        {"plain", "bin/php", false, Parts{"bin", "php"}},
        {"folder entry", "a/b/", false, Parts{"a", "b"}},
        {"backslash separates", "a\\b", false, Parts{"a", "b"}},
        {"parent", "../x", false, std::nullopt},
        {"parent inside", "a/../b", false, std::nullopt},
        {"absolute", "/etc/x", false, std::nullopt},
        {"absolute backslash", "\\x", false, std::nullopt},
        {"drive", "C:/x", false, std::nullopt},
        {"double separator", "a//b", false, std::nullopt},
        {"two trailing separators", "a//", false, std::nullopt},
        {"trailing dot", "a/b.", false, std::nullopt},
        {"trailing space", "a /b", false, std::nullopt},
        {"device with extension", "nul.txt", false, std::nullopt},
        {"device com1", "com1", false, std::nullopt},
        {"device conout", "x/CONOUT$", false, std::nullopt},
        {"device with superscript", "COM\xC2\xB9", true, std::nullopt},
        {"not a device", "con1", false, Parts{"con1"}},
        {"control character", "a\tb", false, std::nullopt},
        {"question mark", "a?", false, std::nullopt},
        {"accent for runtimes", "caf\xC3\xA9", false, std::nullopt},
        {"accent for backups", "caf\xC3\xA9", true, Parts{"caf\xC3\xA9"}},
        {"right-to-left override",
         "a\xE2\x80\xAE"
         "b",
         true, std::nullopt},
        {"byte-order mark", "\xEF\xBB\xBFx", true, std::nullopt},
        {"C1 control", "\xC2\x85x", true, std::nullopt},
        {"overlong", "\xC0\xAFx", true, std::nullopt},
        {"cut sequence", "x\xC3", true, std::nullopt},
        {"empty", "", false, std::nullopt},
        {"part of 255", std::string(255, 'p'), false, Parts{std::string(255, 'p')}},
        {"part of 256", std::string(256, 'p'), false, std::nullopt},
        {"name of 1025", std::string(1025 - 256, 'a') + "/" + std::string(255, 'b'), false, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(split_archive_name(row.input, row.unicode), row.expected);
        EXPECT_EQ(archive_name_to_path(row.input, row.unicode).empty(), !row.expected.has_value());
    }
}

TEST(ArchiveNames, WholeNameOf1024Passes)
{
    std::string name;
    while (name.size() + 101 <= 1024)
        name += std::string(100, 'n') + "/";
    name += std::string(1024 - name.size(), 'x');
    ASSERT_EQ(name.size(), 1024u);
    EXPECT_TRUE(split_archive_name(name, false).has_value());
    EXPECT_FALSE(split_archive_name(name + "y", false).has_value());
    EXPECT_EQ(archive_name_to_path("a/b/c", false), std::filesystem::path("a/b/c"));
}

}  // namespace
}  // namespace zephrakon::core

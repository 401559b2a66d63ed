/*
 * Checks how version texts are parsed, compared, matched as a series and written back.
 * parse_version is strict about the text, and the later tests build their operands with it through
 * parsed. Comparing fills missing parts with zero while prefix matching does not, so 8.2 and 8.2.0
 * are the same version, yet 8.2.0 is no prefix of 8.2.
 */
#include "core/numbers/version.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zephrakon::core {
namespace {

Version parsed(std::string_view text)
{
    // A text that doesn't parse marks the test as failed but lets it go on with an empty Version,
    // so the other rows still run.
    auto version = parse_version(text);
    EXPECT_TRUE(version) << text;
    return version.value_or(Version{});
}

TEST(ParseVersion, AcceptsOneToThreePartsOfUpToSixDigits)
{
    struct Row {
        const char* name;
        std::string text;
        std::optional<std::vector<std::uint32_t>> parts;
    };
    // The limit of six is on the digits written, not on the value: 0000001 is refused although it
    // means 1. Digits of other scripts, given as UTF-8 bytes, are refused as well.
    const std::vector<Row> rows = {
        {"major only", "8", std::vector<std::uint32_t>{8}},
        {"series", "8.2", std::vector<std::uint32_t>{8, 2}},
        {"full", "8.2.27", std::vector<std::uint32_t>{8, 2, 27}},
        {"six digits", "999999.0.1", std::vector<std::uint32_t>{999999, 0, 1}},
        {"leading zeros dropped", "0001.2", std::vector<std::uint32_t>{1, 2}},
        {"zero parts kept", "10.0.0", std::vector<std::uint32_t>{10, 0, 0}},
        {"seven digits", "1234567", std::nullopt},
        {"seven digits of zeros", "0000001", std::nullopt},
        {"empty", "", std::nullopt},
        {"leading dot", ".8", std::nullopt},
        {"trailing dot", "8.", std::nullopt},
        {"double dot", "8..2", std::nullopt},
        {"four parts", "8.2.27.1", std::nullopt},
        {"leading blank", " 8.2", std::nullopt},
        {"trailing blank", "8.2 ", std::nullopt},
        {"prefix v", "v8.2", std::nullopt},
        {"plus sign", "+8", std::nullopt},
        {"minus sign", "-1", std::nullopt},
        {"suffix", "8.2-rc1", std::nullopt},
        {"arabic-indic digit", "\xd9\xa8.2", std::nullopt},
        {"fullwidth digit", "8.\xef\xbc\x92", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto version = parse_version(row.text);
        // Ends the test on a mismatch, because row.parts is dereferenced below and must be present
        // whenever version is.
        ASSERT_EQ(version.has_value(), row.parts.has_value());
        if (version) {
            EXPECT_EQ(version->parts, *row.parts);
        }
    }
}

TEST(CompareVersions, MissingPartsCountAsZero)
{
    struct Row {
        const char* a;
        const char* b;
        int compared;
        bool same;
    };
    const std::vector<Row> rows = {
        {"8.2", "8.2.0", 0, true},   {"8.10", "8.9", 1, false}, {"11.4", "8.2", 1, false},
        {"8.2", "8.2.1", -1, false}, {"8.2", "8.3", -1, false}, {"8.2.27", "8.2.27", 0, true},
        {"999999", "1.0", 1, false}, {"0.0.0", "0", 0, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.a) + " vs " + row.b);
        EXPECT_EQ(compare_versions(parsed(row.a), parsed(row.b)), row.compared);
        // Swapping the operands must flip the sign, or sorting by this order would be
        // inconsistent.
        EXPECT_EQ(compare_versions(parsed(row.b), parsed(row.a)), -row.compared);
        EXPECT_EQ(same_version(parsed(row.a), parsed(row.b)), row.same);
    }
    EXPECT_EQ(compare_versions(Version{}, parsed("0.0")), 0);
}

TEST(VersionHasPrefix, SeriesPartsMustMatchWithoutFilling)
{
    struct Row {
        const char* series;
        const char* version;
        bool expected;
    };
    // Parts are compared as numbers and not as text, so 8.2 does not match 8.20.1.
    const std::vector<Row> rows = {
        {"8.2", "8.2.27", true}, {"8.2", "8.2", true},  {"8.2", "8.20.1", false}, {"8.2.27", "8.2", false},
        {"8.2.0", "8.2", false}, {"8", "8.2.27", true}, {"9", "8.2.27", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.series) + " over " + row.version);
        EXPECT_EQ(version_has_prefix(parsed(row.series), parsed(row.version)), row.expected);
    }
    // An empty series has no part that could differ, so it matches.
    EXPECT_TRUE(version_has_prefix(Version{}, parsed("1.2.3")));
}

TEST(FormatVersion, PlainNumbersJoinedByDots)
{
    EXPECT_EQ(format_version(parsed("10.0.0")), "10.0.0");
    EXPECT_EQ(format_version(parsed("08.02")), "8.2");
    EXPECT_EQ(format_version(Version{{8, 2, 27}}), "8.2.27");
    EXPECT_EQ(format_version(Version{}), "");
    // Formatting has no six-digit limit: a Version built directly can hold the largest 32-bit
    // value.
    EXPECT_EQ(format_version(Version{{4294967295u}}), "4294967295");
}

}  // namespace
}  // namespace zephrakon::core

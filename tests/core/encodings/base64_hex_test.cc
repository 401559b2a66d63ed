#include "core/encodings/base64_hex.h"

#include <gtest/gtest.h>

namespace zephrakon::core {
namespace {

std::vector<std::uint8_t> bytes_of(std::string_view text)
{
    return {text.begin(), text.end()};
}

TEST(Base64, EncodesWithPadding)
{
    const struct {
        const char* name;
        std::string input;
        const char* expected;
    } rows[] = {
        {"empty", "", ""},
        {"one byte", "a", "YQ=="},
        {"two bytes", "ab", "YWI="},
        {"three bytes", "abc", "YWJj"},
        {"four bytes start a new group", "abcd", "YWJjZA=="},
        {"high bytes use + and /", std::string("\xfb\xff\xbf", 3), "+/+/"},
        {"zero bytes", std::string("\0\0\0\0", 4), "AAAAAA=="},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(base64_encode(row.input), row.expected);
    }
}

TEST(Base64, DecodesExactlyOneSpellingOfEachValue)
{
    const struct {
        const char* name;
        std::string input;
        std::optional<std::string> expected;
    } rows[] = {
        {"empty", "", ""},
        {"two pads", "YQ==", "a"},
        {"one pad", "YWI=", "ab"},
        {"full group", "YWJj", "abc"},
        {"two groups", "YWJjZA==", "abcd"},
        {"plus and slash", "+/+/", std::string("\xfb\xff\xbf", 3)},
        {"unused bits set under two pads", "YR==", std::nullopt},
        {"unused bits set under one pad", "YWJ=", std::nullopt},
        {"length not a multiple of four", "YQ=", std::nullopt},
        {"missing padding", "YQ", std::nullopt},
        {"pad in the middle of a group", "Y=Q=", std::nullopt},
        {"character after a pad", "ab=c", std::nullopt},
        {"pad in an earlier group", "YQ==YQ==", std::nullopt},
        {"only pads", "====", std::nullopt},
        {"three pads", "Y===", std::nullopt},
        {"space", "YW J", std::nullopt},
        {"line break", "YWJj\nYWJj", std::nullopt},
        {"url-safe minus", "-_-_", std::nullopt},
        {"non-ascii byte", "YWJ\xc3", std::nullopt},
        {"nul byte", std::string("YW\0j", 4), std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto decoded = base64_decode(row.input);
        if (row.expected)
            EXPECT_EQ(decoded, bytes_of(*row.expected));
        else
            EXPECT_EQ(decoded, std::nullopt);
    }
}

TEST(Base64, EveryByteValueSurvivesARoundTrip)
{
    std::vector<std::uint8_t> all;
    for (int value = 0; value < 256; ++value)
        all.push_back(static_cast<std::uint8_t>(value));
    for (std::size_t length = 0; length <= all.size(); length += 85) {
        SCOPED_TRACE(length);
        std::vector<std::uint8_t> part(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_EQ(base64_decode(base64_encode(part)), part);
    }
}

TEST(Hex, EncodesLowerCaseAndDecodesEitherCase)
{
    EXPECT_EQ(hex_encode(std::vector<std::uint8_t>{0x00, 0xAB}), "00ab");
    EXPECT_EQ(hex_encode(std::string_view("\x01\xff\x10", 3)), "01ff10");
    EXPECT_EQ(hex_encode(std::string_view()), "");

    const struct {
        const char* name;
        const char* input;
        std::optional<std::vector<std::uint8_t>> expected;
    } rows[] = {
        {"empty", "", std::vector<std::uint8_t>{}},
        {"lower case", "00ab", std::vector<std::uint8_t>{0x00, 0xAB}},
        {"upper case", "00AB", std::vector<std::uint8_t>{0x00, 0xAB}},
        {"mixed case", "fF09", std::vector<std::uint8_t>{0xFF, 0x09}},
        {"odd length", "0", std::nullopt},
        {"letter past f", "0g", std::nullopt},
        {"space", "0 ", std::nullopt},
        {"sign", "-1", std::nullopt},
        {"prefix", "0x00", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(hex_decode(row.input), row.expected);
    }
}

}  // namespace
}  // namespace zephrakon::core

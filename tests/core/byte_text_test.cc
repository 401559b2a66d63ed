/*
 * Pins the base64 and hex conversions in both directions. Encoding is compared with fixed texts,
 * decoding also has to turn down malformed input with nullopt, and a round trip over all byte
 * values ties the two base64 functions together.
 */
#include "core/byte_text.h"

#include <gtest/gtest.h>

namespace zephrakon::core {
namespace {

std::vector<std::uint8_t> bytes_of(std::string_view text)
{
    return { text.begin(), text.end() };
}

TEST(Base64, EncodesEveryTailLength)
{
    EXPECT_EQ(base64_encode(std::string_view("abc")), "YWJj");
    EXPECT_EQ(base64_encode(std::string_view("ab")), "YWI=");
    EXPECT_EQ(base64_encode(std::string_view("a")), "YQ==");
    EXPECT_EQ(base64_encode(std::string_view("")), "");
    // In groups of six bits these bytes read 62, 63, 62, 63, which are the two symbols that the
    // url-safe alphabet spells differently.
    const std::uint8_t high[] = { 0xFB, 0xFF, 0xBF };
    EXPECT_EQ(base64_encode(high), "+/+/");
}

TEST(Base64, DecodesOnlyTheOneSpelling)
{
    struct Row {
        const char* name;
        const char* text;
        std::optional<std::string> expected;
    };
    // Bits that the padding leaves over must be zero. "YQ==" and "YR==" both carry the byte 'a',
    // but R (17, 010001) has its lowest bit set where Q (16, 010000) has none, so it is refused.
    const Row rows[] = {
        { "full group", "YWJj", "abc" },
        { "two pads", "YQ==", "a" },
        { "one pad", "YWI=", "ab" },
        { "empty", "", "" },
        { "unused bits set under two pads", "YR==", std::nullopt },
        { "unused bits set under one pad", "YWJ=", std::nullopt },
        { "short pad", "YQ=", std::nullopt },
        { "no pad", "YQ", std::nullopt },
        { "pad inside a group", "Y=Q=", std::nullopt },
        { "pad before the last group", "YQ==YQ==", std::nullopt },
        { "three pads", "Y===", std::nullopt },
        { "line break", "YWJj\nYWJj", std::nullopt },
        { "url-safe alphabet", "-_-_", std::nullopt },
        { "space", "YW j", std::nullopt },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto decoded = base64_decode(row.text);
        // Empty text belongs to the first branch: it decodes to an empty vector, which differs
        // from nullopt.
        if (row.expected)
            EXPECT_EQ(decoded, bytes_of(*row.expected));
        else
            EXPECT_EQ(decoded, std::nullopt);
    }
}

TEST(Base64, RoundTripsEveryByte)
{
    std::vector<std::uint8_t> all;
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<std::uint8_t>(i));
    // Short and long inputs both cover the three tail lengths: 254, 255 and 256 leave 2, 0 and 1
    // bytes after the last full group.
    for (std::size_t length : { 0u, 1u, 2u, 3u, 254u, 255u, 256u }) {
        std::span<const std::uint8_t> part(all.data(), length);
        EXPECT_EQ(base64_decode(base64_encode(part)), std::vector<std::uint8_t>(part.begin(), part.end()));
    }
}

TEST(Hex, EncodesLowerAndDecodesEitherCase)
{
    const std::uint8_t bytes[] = { 0x00, 0xAB };
    EXPECT_EQ(hex_encode(bytes), "00ab");
    std::vector<std::uint8_t> expected(bytes, bytes + 2);
    EXPECT_EQ(hex_decode("00AB"), expected);
    EXPECT_EQ(hex_decode("00ab"), expected);
    EXPECT_EQ(hex_decode(""), std::vector<std::uint8_t>());
    // A digit without a partner is refused, as is a pair with a character that isn't a hex digit.
    EXPECT_EQ(hex_decode("0"), std::nullopt);
    EXPECT_EQ(hex_decode("0g"), std::nullopt);
}

}  // namespace
}  // namespace zephrakon::core

// Versions, Base64 and hex as they arrive in requests, project files and the runtime list: the
// decoders' strictness (one spelling per value) and their round trips. The input is one text, or
// two texts split at the first line feed for the version comparisons.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/encodings/base64_hex.h"
#include "core/numbers/version.h"
#include "fuzz/support/fuzz_check.h"

namespace {

using namespace zephrakon;

bool is_ascii_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Takes any text. A refused one only has to be refused by both functions; an accepted one must
// keep the limits below and survive the round trip through its normal text.
void check_version(std::string_view text)
{
    const auto version = core::parse_version(text);
    const auto normal = core::normal_version_text(text);
    ZEPHRAKON_FUZZ_CHECK(version.has_value() == normal.has_value(), "parse and normal text disagree");
    if (!version)
        return;
    ZEPHRAKON_FUZZ_CHECK(!version->parts.empty() && version->parts.size() <= 3, "a version of 1 to 3 parts");
    for (const std::uint32_t part : version->parts)
        ZEPHRAKON_FUZZ_CHECK(part <= 999'999, "a part past 999999");
    // Rules out signs, spaces and line feeds in whatever the parser accepts.
    for (const char c : text)
        ZEPHRAKON_FUZZ_CHECK(is_ascii_digit(c) || c == '.', "a version with a byte other than digits and dots");
    ZEPHRAKON_FUZZ_CHECK(*normal == core::format_version(*version), "normal text isn't the formatted version");
    // Formatting must lose nothing: the normal text has to parse, and to the same parts.
    const auto again = core::parse_version(*normal);
    ZEPHRAKON_FUZZ_CHECK(again && *again == *version, "the normal text reads back differently");
    ZEPHRAKON_FUZZ_CHECK(core::compare_versions(*version, *again) == 0, "a version unequal to itself");
    ZEPHRAKON_FUZZ_CHECK(core::version_has_prefix(*version, *version), "a version isn't its own series");
}

// Needs two valid versions; otherwise there is nothing to compare.
void compare_two(std::string_view first, std::string_view second)
{
    const auto a = core::parse_version(first);
    const auto b = core::parse_version(second);
    if (!a || !b)
        return;
    const int forward = core::compare_versions(*a, *b);
    // The range is checked first, so the negation in the next check can't overflow.
    ZEPHRAKON_FUZZ_CHECK(forward >= -1 && forward <= 1, "a comparison outside -1..1");
    ZEPHRAKON_FUZZ_CHECK(forward == -core::compare_versions(*b, *a), "comparisons that aren't antisymmetric");
    ZEPHRAKON_FUZZ_CHECK(core::same_version(*a, *b) == (forward == 0), "same_version disagrees with compare");
    // The first argument is the series and the second the version. A series can't have more parts
    // than its version, and with the same number of parts the two must be equal.
    if (core::version_has_prefix(*a, *b)) {
        ZEPHRAKON_FUZZ_CHECK(a->parts.size() <= b->parts.size(), "a series longer than its version");
        ZEPHRAKON_FUZZ_CHECK(a->parts.size() < b->parts.size() || forward == 0, "a full prefix that isn't equal");
    }
}

// Tests both directions: the text as Base64 to decode, then the same text as plain bytes to
// encode.
void check_base64(std::string_view text)
{
    const auto bytes = core::base64_decode(text);
    // Encoding the decoded bytes must give back exactly the input, so a decoder that ignored white
    // space or stray bits would fail here.
    if (bytes)
        ZEPHRAKON_FUZZ_CHECK(core::base64_encode(*bytes) == text, "Base64 with a second spelling");
    const std::string encoded = core::base64_encode(text);
    // Every started group of 3 bytes takes 4 characters: 4 bytes give (4 + 2) / 3 * 4 = 8, and an
    // empty text gives 0.
    ZEPHRAKON_FUZZ_CHECK(encoded.size() == (text.size() + 2) / 3 * 4, "Base64 of the wrong length");
    const auto decoded = core::base64_decode(encoded);
    // Compared by length and content, so NUL bytes count as well.
    ZEPHRAKON_FUZZ_CHECK(decoded &&
                             std::string_view(reinterpret_cast<const char*>(decoded->data()), decoded->size()) == text,
                         "Base64 that doesn't read back");
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

void check_hex(std::string_view text)
{
    const auto bytes = core::hex_decode(text);
    if (bytes) {
        // The encoder is held to lower-case digits, so the input is folded before the comparison:
        // "0A" must come back as "0a". Apart from letter case, one value has one spelling.
        std::string folded;
        for (const char c : text)
            folded += lower(c);
        ZEPHRAKON_FUZZ_CHECK(core::hex_encode(*bytes) == folded, "hex with a second spelling");
    }
    const std::string encoded = core::hex_encode(text);
    ZEPHRAKON_FUZZ_CHECK(encoded.size() == text.size() * 2, "hex of the wrong length");
    const auto decoded = core::hex_decode(encoded);
    ZEPHRAKON_FUZZ_CHECK(decoded &&
                             std::string_view(reinterpret_cast<const char*>(decoded->data()), decoded->size()) == text,
                         "hex that doesn't read back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check_version(text);
    check_base64(text);
    check_hex(text);
    const std::size_t line_end = text.find('\n');
    // A text with a line feed is no version as a whole, so its halves are checked alone: "1.2", a
    // line feed and "1.2.3" compare 1.2 with 1.2.3. Only the first line feed splits; a further one
    // stays in the second half, which then must be refused.
    if (line_end != std::string_view::npos) {
        const std::string_view first = text.substr(0, line_end);
        const std::string_view second = text.substr(line_end + 1);
        check_version(first);
        check_version(second);
        compare_two(first, second);
        check_base64(first);
        check_hex(first);
    }
    return 0;
}

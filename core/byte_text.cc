/*
 * Converts bytes to Base64 and hex text and back, a group of three bytes or a single byte at a
 * time. The encoders look characters up in the two alphabets; the decoders go back through
 * base64_value and hex_value, which give -1 for a foreign character. Decoders report bad input as
 * no value, which differs from the empty vector that empty text gives.
 */
#include "core/byte_text.h"

#include "platform/random/random.h"

namespace zephrakon::core {
namespace {

// A character's position is its value; base64_value has to remain the inverse of this order.
constexpr std::string_view Base64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view HexDigits = "0123456789abcdef";

int base64_value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string base64_encode(std::span<const std::uint8_t> bytes)
{
    std::string text;
    // Rounds up to whole groups: 4 bytes reserve (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Three bytes make 24 bits, cut into four 6-bit indexes from the top: "Man" is 19, 22, 5,
        // 46, or "TWFu".
        std::uint32_t group = (std::uint32_t { bytes[i] } << 16) | (std::uint32_t { bytes[i + 1] } << 8) | bytes[i + 2];
        text += Base64Alphabet[(group >> 18) & 63];
        text += Base64Alphabet[(group >> 12) & 63];
        text += Base64Alphabet[(group >> 6) & 63];
        text += Base64Alphabet[group & 63];
    }
    std::size_t rest = bytes.size() - i;
    // One leftover byte fills the first character and two bits of the second, whose low four bits
    // stay zero: "M" gives "TQ==".
    if (rest == 1) {
        std::uint32_t group = std::uint32_t { bytes[i] } << 16;
        text += Base64Alphabet[(group >> 18) & 63];
        text += Base64Alphabet[(group >> 12) & 63];
        text += "==";
    } else if (rest == 2) {
        // Two leftover bytes fill 16 of 18 bits, so the third character's low two bits are zero:
        // "Ma" gives "TWE=".
        std::uint32_t group = (std::uint32_t { bytes[i] } << 16) | (std::uint32_t { bytes[i + 1] } << 8);
        text += Base64Alphabet[(group >> 18) & 63];
        text += Base64Alphabet[(group >> 12) & 63];
        text += Base64Alphabet[(group >> 6) & 63];
        text += '=';
    }
    return text;
}

std::string base64_encode(std::string_view bytes)
{
    return base64_encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    // Room for the largest possible result, so push_back never reallocates and leaves no old
    // buffer behind that `refuse` couldn't wipe.
    bytes.reserve(text.size() / 4 * 3);
    auto refuse = [&bytes]() -> std::optional<std::vector<std::uint8_t>> {
        platform::wipe(bytes.data(), bytes.size());
        return std::nullopt;
    };
    for (std::size_t start = 0; start < text.size(); start += 4) {
        bool last = start + 4 == text.size();
        int values[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            char c = text[start + k];
            if (c == '=') {
                // Padding is accepted in the last two places of the last group, so `padding` never
                // exceeds 2.
                if (!last || k < 2)
                    return refuse();
                ++padding;
                values[k] = 0;
                continue;
            }
            // A character after "=" is refused, as in "TQ=A".
            if (padding > 0)
                return refuse();
            values[k] = base64_value(c);
            if (values[k] < 0)
                return refuse();
        }
        std::uint32_t group = (std::uint32_t(values[0]) << 18) | (std::uint32_t(values[1]) << 12) |
                              (std::uint32_t(values[2]) << 6) | std::uint32_t(values[3]);
        // Bits that no output byte takes must be zero. "TQ==" decodes to "M"; "TR==" would give
        // the same byte, but R is 17 and 17 & 15 is 1, so it's refused.
        if ((padding == 1 && (values[2] & 3) != 0) || (padding == 2 && (values[1] & 15) != 0))
            return refuse();
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        if (padding < 2)
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        if (padding < 1)
            bytes.push_back(static_cast<std::uint8_t>(group));
    }
    return bytes;
}

std::string hex_encode(std::span<const std::uint8_t> bytes)
{
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        // The high half comes first: 0x2f becomes "2f", and hex_decode reads the pair in the same
        // order.
        text += HexDigits[byte >> 4];
        text += HexDigits[byte & 15];
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> hex_decode(std::string_view text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int high = hex_value(text[i]);
        int low = hex_value(text[i + 1]);
        // Checked before the digits are joined, since a -1 would otherwise end up in the byte.
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return bytes;
}

}  // namespace zephrakon::core

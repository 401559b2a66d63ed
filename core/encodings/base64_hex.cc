#include "core/encodings/base64_hex.h"

#include "platform/random/random.h"

namespace zephrakon::core {
namespace {

constexpr char Base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char HexDigits[] = "0123456789abcdef";

// The value of a Base64 character, or -1 for anything outside the alphabet ('=' included).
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

std::span<const std::uint8_t> as_bytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Decodes one group of four characters into `out`; false when the group is refused.
bool decode_group(std::string_view group, bool last, std::vector<std::uint8_t>& out)
{
    std::size_t padding = 0;
    if (last && group[3] == '=')
        padding = group[2] == '=' ? 2 : 1;
    std::uint32_t bits = 0;
    for (std::size_t index = 0; index < 4 - padding; ++index) {
        int value = base64_value(group[index]);
        if (value < 0)
            return false;
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
    }
    if (padding == 2) {
        if ((bits & 0x0F) != 0)
            return false;
        out.push_back(static_cast<std::uint8_t>(bits >> 4));
    } else if (padding == 1) {
        if ((bits & 0x03) != 0)
            return false;
        out.push_back(static_cast<std::uint8_t>(bits >> 10));
        out.push_back(static_cast<std::uint8_t>(bits >> 2));
    } else {
        out.push_back(static_cast<std::uint8_t>(bits >> 16));
        out.push_back(static_cast<std::uint8_t>(bits >> 8));
        out.push_back(static_cast<std::uint8_t>(bits));
    }
    return true;
}

}  // namespace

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

std::string base64_encode(std::span<const std::uint8_t> bytes)
{
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t index = 0;
    for (; index + 3 <= bytes.size(); index += 3) {
        std::uint32_t bits =
            (std::uint32_t{bytes[index]} << 16) | (std::uint32_t{bytes[index + 1]} << 8) | bytes[index + 2];
        text += Base64Alphabet[(bits >> 18) & 0x3F];
        text += Base64Alphabet[(bits >> 12) & 0x3F];
        text += Base64Alphabet[(bits >> 6) & 0x3F];
        text += Base64Alphabet[bits & 0x3F];
    }
    std::size_t rest = bytes.size() - index;
    if (rest == 1) {
        std::uint32_t bits = std::uint32_t{bytes[index]} << 16;
        text += Base64Alphabet[(bits >> 18) & 0x3F];
        text += Base64Alphabet[(bits >> 12) & 0x3F];
        text += "==";
    } else if (rest == 2) {
        std::uint32_t bits = (std::uint32_t{bytes[index]} << 16) | (std::uint32_t{bytes[index + 1]} << 8);
        text += Base64Alphabet[(bits >> 18) & 0x3F];
        text += Base64Alphabet[(bits >> 12) & 0x3F];
        text += Base64Alphabet[(bits >> 6) & 0x3F];
        text += '=';
    }
    return text;
}

std::string base64_encode(std::string_view bytes)
{
    return base64_encode(as_bytes(bytes));
}

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    // Reserved up front so the buffer never moves: a failed decode wipes the one buffer it used.
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t index = 0; index < text.size(); index += 4) {
        bool last = index + 4 == text.size();
        if (!decode_group(text.substr(index, 4), last, bytes)) {
            platform::wipe(bytes.data(), bytes.size());
            return std::nullopt;
        }
    }
    return bytes;
}

std::string hex_encode(std::span<const std::uint8_t> bytes)
{
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        text += HexDigits[byte >> 4];
        text += HexDigits[byte & 0x0F];
    }
    return text;
}

std::string hex_encode(std::string_view bytes)
{
    return hex_encode(as_bytes(bytes));
}

std::optional<std::vector<std::uint8_t>> hex_decode(std::string_view text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t index = 0; index < text.size(); index += 2) {
        int high = hex_value(text[index]);
        int low = hex_value(text[index + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>((high << 4) | low));
    }
    return bytes;
}

}  // namespace zephrakon::core

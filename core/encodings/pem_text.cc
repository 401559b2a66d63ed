#include "core/encodings/pem_text.h"

#include "core/encodings/base64_hex.h"

namespace zephrakon::core {
namespace {

constexpr std::size_t LineLength = 64;

std::string begin_line(std::string_view label)
{
    return "-----BEGIN " + std::string(label) + "-----\n";
}

std::string end_line(std::string_view label)
{
    return "-----END " + std::string(label) + "-----\n";
}

// Reads one block at the start of `text`; `used` tells how many characters it took.
std::optional<std::vector<std::uint8_t>> decode_block(std::string_view label, std::string_view text, std::size_t& used)
{
    std::string begin = begin_line(label);
    std::string end = end_line(label);
    if (!text.starts_with(begin))
        return std::nullopt;
    std::size_t position = begin.size();
    std::string base64;
    bool short_line_seen = false;
    while (true) {
        std::string_view rest = text.substr(position);
        if (rest.starts_with(end)) {
            position += end.size();
            break;
        }
        std::size_t newline = rest.find('\n');
        if (newline == std::string_view::npos || newline == 0 || newline > LineLength || short_line_seen)
            return std::nullopt;
        if (newline < LineLength)
            short_line_seen = true;
        base64.append(rest.substr(0, newline));
        position += newline + 1;
    }
    auto der = base64_decode(base64);
    if (!der)
        return std::nullopt;
    used = position;
    return der;
}

}  // namespace

std::string pem_encode(std::string_view label, std::span<const std::uint8_t> der)
{
    std::string base64 = base64_encode(der);
    std::string text = begin_line(label);
    for (std::size_t start = 0; start < base64.size(); start += LineLength) {
        text.append(base64, start, LineLength);
        text += '\n';
    }
    text += end_line(label);
    return text;
}

std::optional<std::vector<std::uint8_t>> pem_decode(std::string_view label, std::string_view text)
{
    std::size_t used = 0;
    auto der = decode_block(label, text, used);
    if (!der || used != text.size())
        return std::nullopt;
    return der;
}

std::optional<std::vector<std::vector<std::uint8_t>>> pem_decode_all(std::string_view label, std::string_view text)
{
    std::vector<std::vector<std::uint8_t>> blocks;
    while (!text.empty()) {
        std::size_t used = 0;
        auto der = decode_block(label, text, used);
        if (!der)
            return std::nullopt;
        blocks.push_back(std::move(*der));
        text.remove_prefix(used);
    }
    if (blocks.empty())
        return std::nullopt;
    return blocks;
}

}  // namespace zephrakon::core

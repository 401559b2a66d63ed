#include "core/encodings/text_direction.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace zephrakon::core {
namespace {

enum class Strength { left_to_right, right_to_left, neutral };

Strength strength_of(std::uint32_t code_point)
{
    // The right-to-left ranges lie inside the left-to-right one below, so they are tested first.
    if ((code_point >= 0x0590 && code_point <= 0x08FF) || (code_point >= 0xFB1D && code_point <= 0xFDFF) ||
        (code_point >= 0xFE70 && code_point <= 0xFEFF))
        return Strength::right_to_left;
    if ((code_point >= 'A' && code_point <= 'Z') || (code_point >= 'a' && code_point <= 'z') ||
        (code_point >= 0x00C0 && code_point <= 0x1FFF))
        return Strength::left_to_right;
    return Strength::neutral;
}

// The code point at `position` and its length; none for a byte the walk doesn't decode (a
// continuation byte, a four-byte start, a sequence the text cuts short).
std::optional<std::pair<std::uint32_t, std::size_t>> decode_at(std::string_view text, std::size_t position)
{
    const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(text[at]); };
    const std::uint8_t lead = byte(position);
    const std::size_t left = text.size() - position;
    if (lead < 0x80)
        return std::pair<std::uint32_t, std::size_t>{lead, 1};
    if ((lead & 0xE0) == 0xC0 && left >= 2)
        return std::pair<std::uint32_t, std::size_t>{((lead & 0x1Fu) << 6) | (byte(position + 1) & 0x3Fu), 2};
    if ((lead & 0xF0) == 0xE0 && left >= 3)
        return std::pair<std::uint32_t, std::size_t>{
            ((lead & 0x0Fu) << 12) | ((byte(position + 1) & 0x3Fu) << 6) | (byte(position + 2) & 0x3Fu), 3};
    return std::nullopt;
}

bool starts_right_to_left(std::string_view text)
{
    for (std::size_t position = 0; position < text.size();) {
        const auto decoded = decode_at(text, position);
        if (!decoded)
            return false;
        const Strength strength = strength_of(decoded->first);
        if (strength != Strength::neutral)
            return strength == Strength::right_to_left;
        position += decoded->second;
    }
    return false;
}

std::string wrapped(std::string_view opening, std::string_view text)
{
    std::string result;
    result.reserve(opening.size() + text.size() + PopDirection.size());
    result.append(opening).append(text).append(PopDirection);
    return result;
}

// The length of the direction control that starts at `at`, 0 when none does.
std::size_t control_length(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const std::size_t left = text.size() - at;
    if (left >= 2 && byte(at) == 0xD8 && byte(at + 1) == 0x9C)
        return 2;
    if (left < 3 || byte(at) != 0xE2)
        return 0;
    const unsigned char second = byte(at + 1);
    const unsigned char third = byte(at + 2);
    if (second == 0x80 && (third == 0x8E || third == 0x8F || (third >= 0xAA && third <= 0xAE)))
        return 3;
    if (second == 0x81 && third >= 0xA6 && third <= 0xA9)
        return 3;
    return 0;
}

}  // namespace

std::string force_ltr(std::string_view text)
{
    return wrapped(LeftToRightEmbedding, text);
}

std::string isolate_ltr(std::string_view text)
{
    return std::string("\u2066").append(text).append("\u2069");
}

std::string isolate_direction(std::string_view text)
{
    return wrapped(starts_right_to_left(text) ? RightToLeftEmbedding : LeftToRightEmbedding, text);
}

std::string strip_bidi_controls(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t skip = control_length(text, at);
        if (skip != 0) {
            at += skip;
            continue;
        }
        out.push_back(text[at]);
        ++at;
    }
    return out;
}

}  // namespace zephrakon::core

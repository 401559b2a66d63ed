#include "core/backup/display_text.h"

#include <cstdint>

namespace zephrakon::core {
namespace {

// Code points that are dropped although well formed: C1 controls (and over-long ASCII), the
// Arabic letter mark, zero-width and direction marks, line and paragraph separators, embeddings,
// overrides and isolates, and the byte order mark.
bool is_hidden(char32_t value)
{
    return value <= 0x9F || value == 0x061C || (value >= 0x200B && value <= 0x200F) ||
        (value >= 0x2028 && value <= 0x202E) || (value >= 0x2066 && value <= 0x2069) || value == 0xFEFF;
}

// The length of the sequence a lead byte starts, or 0 when it starts none.
std::size_t sequence_length(unsigned char lead)
{
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 0;
}

}  // namespace

std::string display_text(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    std::size_t index = 0;
    while (index < text.size()) {
        const auto byte = static_cast<unsigned char>(text[index]);
        if (byte < 0x80) {
            if (byte == '\t' || byte == '\n' || byte == '\r')
                shown += ' ';
            else if (byte >= 0x20 && byte != 0x7F)
                shown += static_cast<char>(byte);
            ++index;
            continue;
        }
        const std::size_t length = sequence_length(byte);
        if (length == 0 || index + length > text.size()) {
            ++index;
            continue;
        }
        char32_t value = byte & (0xFF >> (length + 1));
        bool well_formed = true;
        for (std::size_t next = 1; next < length; ++next) {
            const auto continuation = static_cast<unsigned char>(text[index + next]);
            well_formed = well_formed && (continuation & 0xC0) == 0x80;
            value = (value << 6) | (continuation & 0x3F);
        }
        if (!well_formed) {
            ++index;
            continue;
        }
        if (!is_hidden(value))
            shown.append(text.substr(index, length));
        index += length;
    }
    return shown;
}

}  // namespace zephrakon::core

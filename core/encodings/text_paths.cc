#include "core/encodings/text_paths.h"

#include <cerrno>
#include <system_error>

namespace zephrakon::core {

bool decode_utf8_character(std::string_view text, std::size_t& index, char32_t& value)
{
    auto lead = static_cast<unsigned char>(text[index]);
    std::size_t length;
    char32_t minimum;
    if (lead < 0x80) {
        value = lead;
        ++index;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, value = lead & 0x07;
    } else {
        return false;
    }
    if (index + length > text.size())
        return false;
    for (std::size_t offset = 1; offset < length; ++offset) {
        auto next = static_cast<unsigned char>(text[index + offset]);
        if ((next & 0xC0) != 0x80)
            return false;
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    index += length;
    return true;
}

bool is_valid_utf8(std::string_view text)
{
    std::size_t index = 0;
    char32_t value;
    while (index < text.size())
        if (!decode_utf8_character(text, index, value))
            return false;
    return true;
}

std::filesystem::path utf8_to_path(std::string_view text)
{
    if (!is_valid_utf8(text))
        throw std::system_error(EILSEQ, std::generic_category(), "utf8_to_path");
    return std::filesystem::path(std::string(text));
}

std::string path_to_utf8(const std::filesystem::path& path)
{
    const std::string& bytes = path.native();
    if (!is_valid_utf8(bytes))
        throw std::system_error(EILSEQ, std::generic_category(), "path_to_utf8");
    return bytes;
}

}  // namespace zephrakon::core

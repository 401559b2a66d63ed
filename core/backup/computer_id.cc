/*
 * Keeps a random id for this computer in a small file: computer_id returns what read_computer_id
 * finds, and otherwise makes, stores and returns a new one. A missing file and one with bad
 * content look the same to it, so a damaged id is replaced, and backups naming the old one no
 * longer count as made here.
 */
#include "core/backup/computer_id.h"

#include <array>
#include <cstdint>
#include <span>
#include <system_error>

#include "core/files/file_io.h"
#include "core/secrets/random_bytes.h"
#include "core/settings/data_folder.h"

namespace zephrakon::core {
namespace {

// An id and its line feed take 33 bytes; the rest leaves room for trailing blanks.
constexpr std::size_t MaxIdFileBytes = 128;
constexpr std::size_t IdLength = 32;
constexpr std::string_view LowerHexDigits = "0123456789abcdef";

bool is_id(std::string_view text)
{
    if (text.size() != IdLength)
        return false;
    for (const char character : text)
        if (LowerHexDigits.find(character) == std::string_view::npos)
            return false;
    return true;
}

}  // namespace

std::filesystem::path computer_id_path(const std::filesystem::path& data_folder)
{
    return DataFolder(data_folder).computer_id();
}

std::optional<std::string> read_computer_id(const std::filesystem::path& data_folder)
{
    auto text = read_file_limited(computer_id_path(data_folder), MaxIdFileBytes);
    if (!text)
        return std::nullopt;
    while (!text->empty() && std::string_view(" \t\n\v\f\r").find(text->back()) != std::string_view::npos)
        text->pop_back();
    if (!is_id(*text))
        return std::nullopt;
    return text;
}

base::Result<std::string> computer_id(const std::filesystem::path& data_folder)
{
    if (auto id = read_computer_id(data_folder))
        return std::move(*id);
    std::array<std::uint32_t, 4> values{};
    ZEPH_TRY_VOID(random_bytes(std::span(reinterpret_cast<std::uint8_t*>(values.data()), sizeof(values))));
    std::string id;
    // Four values of eight hex digits each give the 32, lowest digit first: 0x0000001F adds
    // f1000000.
    for (std::uint32_t value : values)
        for (int group = 0; group < 8; ++group, value >>= 4)
            id += LowerHexDigits[value & 0xF];
    std::error_code ignored;
    // A failure here shows in the write that follows, whose refusal is the one returned.
    std::filesystem::create_directories(computer_id_path(data_folder).parent_path(), ignored);
    ZEPH_TRY_VOID(write_text_file(computer_id_path(data_folder), id + "\n"));
    return id;
}

}  // namespace zephrakon::core

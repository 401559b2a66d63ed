/*
 * Builds zip, gzip and tar data in memory, field by field, so that a test can also ask for headers
 * that disagree with their content. build_zip writes the members while it gathers the central
 * directory in a second string, which it appends at the end. build_tar joins the blocks of
 * tar_member and closes the archive, and pax_header makes a member that can be put in front of
 * another.
 */
#include "tests/support/archive_builder.h"

#include <cstring>
#include <stdexcept>

#include <zlib.h>

namespace zephrakon::test {
namespace {

// Writes the low byte first, as zip wants it. Bits above the sixteenth are dropped: 65537 would be
// written as 1.
void put16(std::string& out, std::uint32_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// The low half goes first, so 0x04034b50 becomes the bytes 50 4B 03 04.
void put32(std::string& out, std::uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// The window bits choose the wrapping in zlib: -15 gives bare deflate data, as zip members need,
// and 31 (15 + 16) adds a gzip header and trailer.
std::string compress(std::string_view data, int window_bits)
{
    z_stream stream{};
    if (deflateInit2(&stream, 6, Z_DEFLATED, window_bits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // deflateBound gives room for the worst case, so one call with Z_FINISH can take the whole
    // input.
    std::string out(deflateBound(&stream, data.size()) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    int code = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    // The stream is released before the result is judged, so the throw below leaks nothing.
    deflateEnd(&stream);
    if (code != Z_STREAM_END)
        throw std::runtime_error("deflate");
    return out;
}

// Fills the field from the right with octal digits and ends it with a NUL. With width 8, 420
// becomes "0000644". Digits that don't fit are lost at the front.
void octal(char* field, std::size_t width, std::uint64_t value)
{
    std::string digits(width - 1, '0');
    for (std::size_t index = width - 1; index-- > 0; value /= 8)
        digits[index] = static_cast<char>('0' + value % 8);
    std::memcpy(field, digits.data(), width - 1);
    field[width - 1] = '\0';
}

}  // namespace

std::string deflate_raw(std::string_view data)
{
    return compress(data, -15);
}

std::string gzip(std::string_view data)
{
    return compress(data, 31);
}

std::string build_zip(const std::vector<ZipMember>& members)
{
    std::string out;
    std::string directory;
    for (const auto& member : members) {
        std::string stored = member.deflate ? deflate_raw(member.data) : member.data;
        // A given method changes only the header; whether the data is compressed still depends on
        // `deflate`.
        std::uint16_t method = member.method.value_or(member.deflate ? 8 : 0);
        // The checksum and the declared size describe the data before compression, while the
        // stored size is that of the bytes written.
        auto crc = member.crc.value_or(static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(member.data.data()), static_cast<uInt>(member.data.size()))));
        auto size = member.declared_size.value_or(static_cast<std::uint32_t>(member.data.size()));
        // Taken before the local header is written, since the directory entry must point at that
        // header's first byte.
        auto offset = static_cast<std::uint32_t>(out.size());
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, member.flags);
        put16(out, method);
        put16(out, 0);
        // A DOS date: year 0 from 1980, month 1 (1 << 5) and day 1 make 0x21. Zero would give
        // month 0 and day 0.
        put16(out, 0x21);
        put32(out, crc);
        put32(out, static_cast<std::uint32_t>(stored.size()));
        put32(out, size);
        put16(out, static_cast<std::uint32_t>(member.name.size()));
        put16(out, 0);
        out += member.name;
        out += stored;

        put32(directory, 0x02014b50);
        put16(directory, member.made_by);
        put16(directory, 20);
        put16(directory, member.flags);
        put16(directory, method);
        put16(directory, 0);
        put16(directory, 0x21);
        put32(directory, crc);
        put32(directory, static_cast<std::uint32_t>(stored.size()));
        put32(directory, size);
        put16(directory, static_cast<std::uint32_t>(member.name.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, member.external);
        put32(directory, offset);
        directory += member.name;
    }
    // Must be read before the directory is appended: the length so far is where it begins.
    auto directory_offset = static_cast<std::uint32_t>(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(members.size()));
    put16(out, static_cast<std::uint32_t>(members.size()));
    put32(out, static_cast<std::uint32_t>(directory.size()));
    put32(out, directory_offset);
    put16(out, 0);
    return out;
}

std::string tar_member(const TarMember& member)
{
    std::string block(512, '\0');
    std::memcpy(block.data(), member.name.data(), std::min<std::size_t>(member.name.size(), 100));
    octal(block.data() + 100, 8, member.mode);
    octal(block.data() + 108, 8, 1000);
    octal(block.data() + 116, 8, 1000);
    // A given size field is copied as raw bytes, so the header can claim a size that the data
    // doesn't have, or one that is no number.
    if (member.size_field)
        std::memcpy(block.data() + 124, member.size_field->data(),
                    std::min<std::size_t>(member.size_field->size(), 12));
    else
        octal(block.data() + 124, 12, member.data.size());
    octal(block.data() + 136, 12, 0);
    block[156] = member.type;
    if (member.ustar) {
        // The literal is in two pieces because "\000" would be read as a single octal escape. The
        // eight bytes are "ustar", a NUL and "00".
        std::memcpy(block.data() + 257,
                    "ustar\0"
                    "00",
                    8);
        std::memcpy(block.data() + 265, member.owner_name.data(), std::min<std::size_t>(member.owner_name.size(), 32));
        std::memcpy(block.data() + 345, member.prefix.data(), std::min<std::size_t>(member.prefix.size(), 155));
    }
    // The checksum is defined with its own eight bytes counted as blanks, and the other fields
    // must be in place before the sum is taken.
    std::memset(block.data() + 148, ' ', 8);
    long sum = 0;
    // The two sums differ only for bytes from 0x80 up: 0xE9 adds 233 unsigned but -23 signed.
    for (char byte : block)
        sum += member.signed_checksum ? static_cast<long>(static_cast<signed char>(byte))
                                      : static_cast<long>(static_cast<unsigned char>(byte));
    char checksum[8];
    octal(checksum, 7, static_cast<std::uint64_t>(sum));
    std::memcpy(block.data() + 148, checksum, 7);
    block[155] = ' ';
    std::string data = member.data;
    // Rounds up to whole 512-byte blocks: 1 byte takes 512, 512 stay 512, and empty data adds no
    // block.
    data.resize((data.size() + 511) / 512 * 512, '\0');
    return block + data;
}

std::string build_tar(const std::vector<TarMember>& members)
{
    std::string out;
    for (const auto& member : members)
        out += tar_member(member);
    // Two blocks of zeros mark the end of a tar archive.
    return out + std::string(1024, '\0');
}

TarMember pax_header(const std::vector<std::pair<std::string, std::string>>& records)
{
    std::string data;
    for (const auto& [key, value] : records) {
        std::string body = " " + key + "=" + value + "\n";
        // A record's length counts its own digits. For path=ab the body has 9 bytes: 10 is tried
        // first, but two digits and 9 make 11, which fits, giving "11 path=ab".
        std::size_t length = body.size() + 1;
        while (std::to_string(length).size() + body.size() != length)
            ++length;
        data += std::to_string(length) + body;
    }
    TarMember member;
    member.name = "PaxHeaders/x";
    // Type x makes the records apply to the next member, so this one has to stand directly before
    // it.
    member.type = 'x';
    member.data = data;
    return member;
}

}  // namespace zephrakon::test

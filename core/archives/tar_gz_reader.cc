/*
 * Reads a gzip-compressed tar as a stream, with no seeking inside it. Raw bytes pass from the file
 * into an input buffer, from there through the inflater, and come out as 512-byte header blocks
 * and file data; checksum, length and, if asked for, the file's hash are kept up on the way.
 * Extended headers are held back until the entry they describe, which then goes to a callback. A
 * pass runs in order: rewind, gzip header, entries, end check, each going on where the last left
 * off.
 */
#include "core/archives/tar_gz_reader.h"

#include <array>
#include <limits>
#include <map>
#include <optional>

namespace zephrakon::core {
namespace {

constexpr std::size_t BufferBytes = 65536;
constexpr std::size_t BlockBytes = 512;
// Room on top of the caller's limit for what isn't file content: header blocks, padding and
// extended headers.
constexpr std::uint64_t InflateAllowance = 268435456;
constexpr std::uint64_t MaxLongNameData = 4096;
constexpr std::uint64_t MaxPaxData = 1048576;
constexpr std::uint64_t MaxExtendedTotal = 67108864;
constexpr std::uint64_t MaxTrailingZeros = 1048576;
constexpr std::size_t DisplayBytes = 200;

constexpr const char* CutShort = "the archive is cut short";
constexpr const char* TooLarge = "the archive unpacks to more than Zephrakon allows";
constexpr const char* HeaderCutShort = "the gzip header is cut short";

// An octal field: no base-256 form, leading spaces, up to `field.size()` digits, then only NUL or
// space.
std::optional<std::uint64_t> parse_octal(std::span<const std::uint8_t> field)
{
    if (field.empty() || (field[0] & 0x80) != 0)
        return std::nullopt;
    std::size_t index = 0;
    while (index < field.size() && field[index] == ' ')
        ++index;
    // "0000755" followed by a NUL gives 493. The fields read here have at most 12 digits, so 36
    // bits, and can't overflow.
    std::uint64_t value = 0;
    std::size_t digits = 0;
    while (index < field.size() && field[index] >= '0' && field[index] <= '7') {
        value = value * 8 + (field[index] - '0');
        ++digits;
        ++index;
    }
    if (digits == 0)
        return std::nullopt;
    for (; index < field.size(); ++index)
        if (field[index] != 0 && field[index] != ' ')
            return std::nullopt;
    return value;
}

std::string field_text(const std::uint8_t* field, std::size_t length)
{
    std::size_t end = 0;
    while (end < length && field[end] != 0)
        ++end;
    return std::string(reinterpret_cast<const char*>(field), end);
}

// The pax records as key -> value (last one wins); no answer when they are malformed.
std::optional<std::map<std::string, std::string>> parse_pax_records(std::string_view data)
{
    std::map<std::string, std::string> records;
    std::size_t position = 0;
    while (position < data.size()) {
        std::size_t space = data.find(' ', position);
        if (space == std::string_view::npos)
            return std::nullopt;
        std::string_view digits = data.substr(position, space - position);
        // Nineteen digits always fit in 64 bits, so the sum below can't overflow.
        if (digits.empty() || digits.size() > 19)
            return std::nullopt;
        std::uint64_t length = 0;
        for (char digit : digits) {
            if (digit < '0' || digit > '9')
                return std::nullopt;
            length = length * 10 + (digit - '0');
        }
        // The length counts the whole record, its own digits and line feed included: "12 path=abc"
        // and a line feed are 12 bytes, of which 12 - 2 - 2 = 8 are the body. A length too small
        // for digits, space and line feed would make that subtraction wrap.
        if (length <= digits.size() + 1 || length > data.size() - position)
            return std::nullopt;
        std::string_view record = data.substr(position, length);
        if (record.back() != '\n')
            return std::nullopt;
        std::string_view body = record.substr(digits.size() + 1, record.size() - digits.size() - 2);
        std::size_t equals = body.find('=');
        if (equals == std::string_view::npos || equals == 0)
            return std::nullopt;
        records[std::string(body.substr(0, equals))] = std::string(body.substr(equals + 1));
        position += length;
    }
    return records;
}

}  // namespace

// What extended headers have said about the next real entry; the values are cleared once that
// entry has been dealt with.
struct TarGzReader::Pending {
    std::optional<std::string> path;       // pax "path"
    std::optional<std::string> long_name;  // GNU 'L' data
    std::optional<std::uint64_t> size;     // pax "size"
};

std::string display_name(std::string_view name)
{
    // The name comes from the archive, so control bytes are replaced and the length is cut before
    // it is shown in a message.
    std::string shown(name.substr(0, DisplayBytes));
    for (char& character : shown)
        if (static_cast<unsigned char>(character) < 0x20 || character == 0x7F)
            character = '?';
    if (name.size() > DisplayBytes)
        shown += "...";
    return shown;
}

// The sum stops at the largest 64-bit value, so a caller's huge limit can't wrap round to a small
// one.
TarGzReader::TarGzReader(std::uint64_t max_bytes)
    : limit_(max_bytes > std::numeric_limits<std::uint64_t>::max() - InflateAllowance
                 ? std::numeric_limits<std::uint64_t>::max()
                 : max_bytes + InflateAllowance)
    , input_(BufferBytes)
    , scratch_(BufferBytes)
{
}

bool TarGzReader::open(const std::filesystem::path& archive)
{
    file_.open(archive, std::ios::binary);
    return file_.is_open();
}

void TarGzReader::rewind(bool hash)
{
    // Reading to the end leaves the stream in a failed state, in which the seek would do nothing,
    // so the state is cleared first.
    file_.clear();
    file_.seekg(0);
    inflater_.end();
    stream_ended_ = false;
    input_start_ = input_end_ = 0;
    crc_ = 0;
    inflated_ = 0;
    extended_total_ = 0;
    hashing_ = hash;
    hash_ = Sha256();
}

void TarGzReader::refill()
{
    input_start_ = 0;
    input_end_ = 0;
    if (!file_.good())
        return;
    // A last piece shorter than the buffer also marks the stream as ended, so the next call leaves
    // the buffer empty, which callers take as the end of the file.
    file_.read(reinterpret_cast<char*>(input_.data()), static_cast<std::streamsize>(input_.size()));
    input_end_ = static_cast<std::size_t>(file_.gcount());
    if (hashing_)
        hash_.update({input_.data(), input_end_});
}

bool TarGzReader::read_raw(std::uint8_t& byte, bool& at_end)
{
    if (input_start_ == input_end_)
        refill();
    at_end = input_start_ == input_end_;
    if (at_end)
        return false;
    byte = input_[input_start_++];
    return true;
}

base::Result<void> TarGzReader::read_raw_exact(std::size_t count, const char* short_message,
                                               std::vector<std::uint8_t>* into)
{
    for (std::size_t index = 0; index < count; ++index) {
        std::uint8_t byte;
        bool at_end;
        if (!read_raw(byte, at_end))
            return base::failed(short_message);
        if (into != nullptr)
            into->push_back(byte);
    }
    return base::succeeded();
}

base::Result<void> TarGzReader::read_gzip_header()
{
    std::vector<std::uint8_t> header;
    ZEPH_TRY_VOID(read_raw_exact(10, "the archive isn't a gzip file", &header));
    std::uint8_t flags = header[3];
    if (header[0] != 0x1F || header[1] != 0x8B || header[2] != 8 || (flags & 0xE0) != 0)
        return base::failed("the archive isn't a gzip file");
    if (flags & 0x04) {
        std::vector<std::uint8_t> length;
        ZEPH_TRY_VOID(read_raw_exact(2, HeaderCutShort, &length));
        // The extra field's length has its low byte first: 0x04 0x01 means 260 bytes to pass over.
        ZEPH_TRY_VOID(read_raw_exact(std::size_t(length[0]) | (std::size_t(length[1]) << 8), HeaderCutShort));
    }
    // The file name and then the comment each run to a NUL; byte starts at 1 so that the loop
    // reads at least once.
    for (std::uint8_t bit : {std::uint8_t(0x08), std::uint8_t(0x10)}) {
        if ((flags & bit) == 0)
            continue;
        std::uint8_t byte = 1;
        bool at_end;
        while (byte != 0)
            if (!read_raw(byte, at_end))
                return base::failed(HeaderCutShort);
    }
    if (flags & 0x02)
        ZEPH_TRY_VOID(read_raw_exact(2, HeaderCutShort));
    if (!inflater_.start())
        return base::failed("can't start unpacking");
    return base::succeeded();
}

base::Result<std::size_t> TarGzReader::inflate_some(std::span<std::uint8_t> output)
{
    std::size_t produced = 0;
    if (input_start_ == input_end_)
        refill();
    // This is noted before inflating, as it decides what a wish for more input means: with nothing
    // left to give the file is cut short, otherwise the data is damaged.
    bool input_empty = input_start_ == input_end_;
    std::size_t consumed = 0;
    auto status =
        inflater_.inflate({input_.data() + input_start_, input_end_ - input_start_}, output, consumed, produced);
    // Only what the inflater took is passed over, so the trailer's bytes stay in the buffer for
    // check_gzip_end.
    input_start_ += consumed;
    crc_ = platform::crc32_update(crc_, output.first(produced));
    inflated_ += produced;
    switch (status) {
    case platform::RawInflater::Status::stream_end:
        stream_ended_ = true;
        return produced;
    case platform::RawInflater::Status::needs_input:
        if (input_empty)
            return base::failed(CutShort);
        return base::failed("the archive is damaged");
    case platform::RawInflater::Status::damaged:
        return base::failed("the archive is damaged");
    case platform::RawInflater::Status::progressed:
        return produced;
    }
    return produced;
}

base::Result<void> TarGzReader::read_inflated(std::span<std::uint8_t> bytes)
{
    // The min keeps the subtraction below from wrapping should the count have passed the limit.
    std::uint64_t used = std::min(inflated_, limit_);
    if (bytes.size() > limit_ - used)
        return base::failed(TooLarge);
    std::size_t got = 0;
    while (got < bytes.size()) {
        if (stream_ended_)
            return base::failed(CutShort);
        ZEPH_TRY(auto produced, inflate_some(bytes.subspan(got)));
        got += produced;
    }
    return base::succeeded();
}

// Compressed data can't be jumped over, so it is inflated into a scratch buffer, which also keeps
// the checksum and the limit in step.
base::Result<void> TarGzReader::skip_inflated(std::uint64_t count)
{
    while (count > 0) {
        std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(count, scratch_.size()));
        ZEPH_TRY_VOID(read_inflated({scratch_.data(), piece}));
        count -= piece;
    }
    return base::succeeded();
}

base::Result<void> TarGzReader::read_extended(char type, std::uint64_t size, Pending& pending)
{
    std::uint64_t cap = (type == 'L' || type == 'K') ? MaxLongNameData : MaxPaxData;
    // Both caps are tested before the buffer is allocated, so a header can't claim a huge size and
    // have it reserved. The total holds for one pass, as rewind clears it.
    if (size > cap || size > MaxExtendedTotal - extended_total_)
        return base::failed("the archive has extended headers that are too long");
    extended_total_ += size;
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    ZEPH_TRY_VOID(read_inflated(data));
    // Data fills whole 512-byte blocks: after 700 bytes, 324 are skipped; after 1024, the outer
    // remainder turns 512 into 0.
    ZEPH_TRY_VOID(skip_inflated((BlockBytes - size % BlockBytes) % BlockBytes));
    std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    // Data of the types 'g' and 'K' is read and dropped, so that the next header is found.
    if (type == 'x') {
        auto records = parse_pax_records(text);
        if (!records)
            return base::failed("the archive has a damaged extended header");
        for (const auto& [key, value] : *records) {
            if (key == "path") {
                pending.path = value;
            } else if (key == "size") {
                bool digits =
                    !value.empty() && value.size() <= 19 && value.find_first_not_of("0123456789") == std::string::npos;
                if (!digits)
                    return base::failed("the archive has an unreadable size");
                pending.size = std::stoull(value);
            } else if (key.starts_with("GNU.sparse.")) {
                return base::failed("the archive has a sparse file, which Zephrakon doesn't unpack");
            }
        }
    } else if (type == 'L') {
        pending.long_name = std::string(text.substr(0, text.find('\0')));
    }
    return base::succeeded();
}

base::Result<void> TarGzReader::read_entries(const std::function<base::Result<void>(const TarEntry&)>& callback)
{
    Pending pending;
    std::array<std::uint8_t, BlockBytes> block;
    while (true) {
        ZEPH_TRY_VOID(read_inflated(block));
        // One block of zeros ends the list; anything that follows it is left to check_gzip_end.
        bool all_zero = true;
        for (auto byte : block)
            all_zero = all_zero && byte == 0;
        if (all_zero)
            return base::succeeded();

        auto checksum = parse_octal({block.data() + 148, 8});
        if (!checksum)
            return base::failed("the archive has a damaged header");
        // The checksum is the sum of the header's bytes with its own eight counted as spaces. Some
        // old tar programs added signed bytes, so either sum is accepted.
        std::uint64_t unsigned_sum = 0;
        std::int64_t signed_sum = 0;
        for (std::size_t index = 0; index < BlockBytes; ++index) {
            bool in_field = index >= 148 && index < 156;
            unsigned_sum += in_field ? ' ' : block[index];
            signed_sum += in_field ? ' ' : static_cast<signed char>(block[index]);
        }
        if (*checksum != unsigned_sum && static_cast<std::int64_t>(*checksum) != signed_sum)
            return base::failed("the archive has a damaged header");
        auto header_size = parse_octal({block.data() + 124, 12});
        if (!header_size)
            return base::failed("the archive has an entry with a size Zephrakon can't read");

        char type = static_cast<char>(block[156]);
        if (type == 'x' || type == 'g' || type == 'L' || type == 'K') {
            ZEPH_TRY_VOID(read_extended(type, *header_size, pending));
            continue;
        }
        TarEntry entry;
        // The pax path wins over the GNU long name, and both over the header, whose name field
        // holds only 100 bytes.
        if (pending.path) {
            entry.name = *pending.path;
        } else if (pending.long_name) {
            entry.name = *pending.long_name;
        } else {
            entry.name = field_text(block.data(), 100);
            std::string prefix = field_text(block.data() + 345, 155);
            if (std::string_view(reinterpret_cast<const char*>(block.data()) + 257, 5) == "ustar" && !prefix.empty())
                entry.name = prefix + "/" + entry.name;
        }
        entry.size = pending.size.value_or(*header_size);
        auto mode = parse_octal({block.data() + 100, 8});
        entry.executable = mode && (*mode & 0111) != 0;
        // An extended name holds for one entry only; left in place it would rename the next.
        pending.path.reset();
        pending.long_name.reset();
        if (type == '1' || type == '2')
            return base::failed("the archive has a link, which isn't allowed: " + display_name(entry.name));
        if (type != '0' && type != '7' && type != '\0' && type != '5')
            return base::failed("the archive has an entry of a kind Zephrakon doesn't unpack: " +
                                display_name(entry.name));
        // Old archives have no folder type and mark a folder by a trailing slash, so "lib/" with a
        // NUL type is one.
        entry.is_folder = type == '5' || (type == '\0' && !entry.name.empty() && entry.name.back() == '/');
        // The callback must have read exactly entry.size bytes, for folders as well; otherwise the
        // next header would be read from the wrong place.
        ZEPH_TRY_VOID(callback(entry));
        ZEPH_TRY_VOID(skip_inflated((BlockBytes - entry.size % BlockBytes) % BlockBytes));
        pending.size.reset();
    }
}

base::Result<void> TarGzReader::check_gzip_end()
{
    std::uint64_t after_end = 0;
    // Tar programs pad the archive with zero blocks, so up to 1 MiB of zeros is accepted here. The
    // stream has to be read to its end in any case, as the trailer follows it.
    while (!stream_ended_) {
        ZEPH_TRY(auto produced, inflate_some(scratch_));
        after_end += produced;
        bool zeros = true;
        for (std::size_t index = 0; index < produced; ++index)
            zeros = zeros && scratch_[index] == 0;
        if (!zeros || after_end > MaxTrailingZeros)
            return base::failed("the archive has more after its end, which Zephrakon doesn't unpack");
    }
    std::vector<std::uint8_t> trailer;
    ZEPH_TRY_VOID(read_raw_exact(8, "the gzip trailer is missing", &trailer));
    auto little_endian = [&](std::size_t offset) {
        return std::uint32_t(trailer[offset]) | (std::uint32_t(trailer[offset + 1]) << 8) |
            (std::uint32_t(trailer[offset + 2]) << 16) | (std::uint32_t(trailer[offset + 3]) << 24);
    };
    // Gzip keeps the length modulo 2^32, so the count is cut to 32 bits before it is compared.
    if (little_endian(0) != crc_ || little_endian(4) != static_cast<std::uint32_t>(inflated_))
        return base::failed("the archive's checksum doesn't match");
    // Zero bytes after the trailer are accepted as padding. Reading on to the end also lets the
    // hash take in the whole file.
    while (true) {
        std::uint8_t byte;
        bool at_end;
        if (!read_raw(byte, at_end))
            return base::succeeded();
        if (byte != 0)
            return base::failed("the archive has more than one gzip part, which Zephrakon doesn't unpack");
    }
}

}  // namespace zephrakon::core

#include "core/encodings/der_writer.h"

#include <cstdio>
#include <stdexcept>

namespace zephrakon::core {
namespace {

constexpr std::uint64_t LargestArc = std::uint64_t{1} << 40;

void append(DerBytes& out, std::span<const std::uint8_t> bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

void append_base128(DerBytes& out, std::uint64_t value)
{
    std::uint8_t groups[10];
    int count = 0;
    do {
        groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 0) {
        --count;
        out.push_back(count > 0 ? groups[count] | 0x80 : groups[count]);
    }
}

// Days since 1970-01-01 to a proleptic Gregorian date (Howard Hinnant's civil-from-days).
void civil_from_days(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day)
{
    days += 719468;
    std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    auto day_of_era = static_cast<std::uint64_t>(days - era * 146097);
    std::uint64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    std::uint64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    std::uint64_t shifted_month = (5 * day_of_year + 2) / 153;
    day = static_cast<unsigned>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
    month = static_cast<unsigned>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
    year = static_cast<std::int64_t>(year_of_era) + era * 400 + (month <= 2 ? 1 : 0);
}

std::int64_t floor_divide(std::int64_t value, std::int64_t divisor)
{
    std::int64_t quotient = value / divisor;
    if (value % divisor != 0 && value < 0)
        --quotient;
    return quotient;
}

}  // namespace

DerBytes der_tlv(std::uint8_t tag, std::span<const std::uint8_t> content)
{
    DerBytes out;
    out.reserve(content.size() + 10);
    out.push_back(tag);
    std::size_t length = content.size();
    if (length < 128) {
        out.push_back(static_cast<std::uint8_t>(length));
    } else {
        std::uint8_t digits[sizeof(std::size_t)];
        int count = 0;
        while (length != 0) {
            digits[count++] = static_cast<std::uint8_t>(length & 0xFF);
            length >>= 8;
        }
        out.push_back(static_cast<std::uint8_t>(0x80 | count));
        while (count > 0)
            out.push_back(digits[--count]);
    }
    append(out, content);
    return out;
}

DerBytes der_concat(std::span<const DerBytes> parts)
{
    DerBytes out;
    for (const auto& part : parts)
        append(out, part);
    return out;
}

DerBytes der_sequence(std::span<const DerBytes> parts)
{
    return der_tlv(0x30, der_concat(parts));
}

DerBytes der_sequence(std::initializer_list<DerBytes> parts)
{
    return der_sequence(std::span<const DerBytes>(parts.begin(), parts.size()));
}

DerBytes der_integer(std::span<const std::uint8_t> big_endian)
{
    std::size_t first = 0;
    while (first < big_endian.size() && big_endian[first] == 0)
        ++first;
    DerBytes content;
    if (first == big_endian.size()) {
        content.push_back(0);
    } else {
        if (big_endian[first] & 0x80)
            content.push_back(0);
        append(content, big_endian.subspan(first));
    }
    return der_tlv(0x02, content);
}

DerBytes der_integer(std::uint32_t value)
{
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                                   static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    return der_integer(bytes);
}

DerBytes der_bit_string(std::span<const std::uint8_t> bytes, std::uint8_t unused_bits)
{
    DerBytes content;
    content.reserve(bytes.size() + 1);
    content.push_back(unused_bits);
    append(content, bytes);
    return der_tlv(0x03, content);
}

DerBytes der_boolean(bool value)
{
    const std::uint8_t byte = value ? 0xFF : 0x00;
    return der_tlv(0x01, std::span(&byte, 1));
}

DerBytes der_octet_string(std::span<const std::uint8_t> bytes)
{
    return der_tlv(0x04, bytes);
}

DerBytes der_utf8_string(std::string_view text)
{
    return der_tlv(0x0C, text_bytes(text));
}

DerBytes der_oid(std::string_view dotted)
{
    std::vector<std::uint64_t> arcs;
    std::uint64_t arc = 0;
    bool has_digit = false;
    for (char c : dotted) {
        if (c >= '0' && c <= '9') {
            arc = arc * 10 + static_cast<std::uint64_t>(c - '0');
            if (arc > LargestArc)
                throw std::invalid_argument("OID arc too large");
            has_digit = true;
        } else if (c == '.' && has_digit) {
            arcs.push_back(arc);
            arc = 0;
            has_digit = false;
        } else {
            throw std::invalid_argument("malformed OID");
        }
    }
    if (!has_digit)
        throw std::invalid_argument("malformed OID");
    arcs.push_back(arc);
    if (arcs.size() < 2 || arcs[0] > 2 || (arcs[0] < 2 && arcs[1] >= 40))
        throw std::invalid_argument("malformed OID");

    DerBytes content;
    append_base128(content, arcs[0] * 40 + arcs[1]);
    for (std::size_t i = 2; i < arcs.size(); ++i)
        append_base128(content, arcs[i]);
    return der_tlv(0x06, content);
}

DerBytes der_time(std::int64_t seconds_since_1970)
{
    std::int64_t days = floor_divide(seconds_since_1970, 86400);
    std::int64_t second_of_day = seconds_since_1970 - days * 86400;
    std::int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    civil_from_days(days, year, month, day);
    int hour = static_cast<int>(second_of_day / 3600);
    int minute = static_cast<int>(second_of_day / 60 % 60);
    int second = static_cast<int>(second_of_day % 60);

    char text[40];
    std::uint8_t tag;
    if (year >= 1950 && year <= 2049) {
        tag = 0x17;
        std::snprintf(text, sizeof text, "%02d%02u%02u%02d%02d%02dZ", static_cast<int>(year % 100), month, day, hour,
                      minute, second);
    } else {
        tag = 0x18;
        std::snprintf(text, sizeof text, "%04d%02u%02u%02d%02d%02dZ", static_cast<int>(year), month, day, hour, minute,
                      second);
    }
    return der_tlv(tag, text_bytes(text));
}

DerBytes der_explicit(unsigned number, std::span<const std::uint8_t> encoded)
{
    return der_tlv(static_cast<std::uint8_t>(0xA0 | number), encoded);
}

DerBytes der_implicit(unsigned number, std::span<const std::uint8_t> content)
{
    return der_tlv(static_cast<std::uint8_t>(0x80 | number), content);
}

std::span<const std::uint8_t> text_bytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace zephrakon::core

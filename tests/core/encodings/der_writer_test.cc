#include "core/encodings/der_writer.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "core/encodings/base64_hex.h"

namespace zephrakon::core {
namespace {

std::string hex(const DerBytes& bytes)
{
    return hex_encode(bytes);
}

// The header of a TLV whose content has `length` bytes.
std::string header_of_length(std::size_t length)
{
    DerBytes content(length, 0);
    DerBytes encoded = der_tlv(0x04, content);
    return hex_encode(std::span(encoded).first(encoded.size() - length));
}

TEST(DerTlv, UsesTheShortestLengthForm)
{
    EXPECT_EQ(header_of_length(0), "0400");
    EXPECT_EQ(header_of_length(127), "047f");
    EXPECT_EQ(header_of_length(128), "048180");
    EXPECT_EQ(header_of_length(200), "0481c8");
    EXPECT_EQ(header_of_length(256), "04820100");
    EXPECT_EQ(header_of_length(65536), "0483010000");
}

TEST(DerInteger, DropsLeadingZerosAndKeepsThePositiveSign)
{
    struct Row {
        const char* name;
        std::vector<std::uint8_t> input;
        const char* expected;
    };
    const Row rows[] = {
        {"empty", {}, "020100"},
        {"all zero", {0, 0, 0}, "020100"},
        {"top bit after zeros", {0, 0, 0x80}, "02020080"},
        {"small", {0x01, 0x02}, "02020102"},
        {"top bit set", {0xFF}, "020200ff"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(hex(der_integer(row.input)), row.expected);
    }
    EXPECT_EQ(hex(der_integer(std::uint32_t{2})), "020102");
    EXPECT_EQ(hex(der_integer(std::uint32_t{0})), "020100");
    EXPECT_EQ(hex(der_integer(std::uint32_t{0x80000000})), "02050080000000");
}

TEST(DerInteger, AnAdjustedSerialKeepsSixteenBytes)
{
    for (std::uint8_t first : {0x00, 0x7F, 0x80, 0xFF}) {
        std::vector<std::uint8_t> serial(16, 0xAA);
        serial[0] = static_cast<std::uint8_t>((first & 0x7E) | 0x01);
        DerBytes encoded = der_integer(serial);
        ASSERT_EQ(encoded.size(), 18u);
        EXPECT_EQ(encoded[1], 16);
    }
}

TEST(DerSimpleTypes, EncodeAsX690Says)
{
    EXPECT_EQ(hex(der_boolean(true)), "0101ff");
    EXPECT_EQ(hex(der_boolean(false)), "010100");
    const std::uint8_t bits[] = {0x80};
    EXPECT_EQ(hex(der_bit_string(bits, 7)), "03020780");
    EXPECT_EQ(hex(der_octet_string({})), "0400");
    EXPECT_EQ(hex(der_utf8_string("Zé")), "0c035ac3a9");
    EXPECT_EQ(hex(der_sequence({})), "3000");
    EXPECT_EQ(hex(der_sequence({der_boolean(true), der_boolean(false)})), "30060101ff010100");
    EXPECT_EQ(hex(der_explicit(3, der_boolean(true))), "a3030101ff");
    EXPECT_EQ(hex(der_implicit(2, text_bytes("lo"))), "82026c6f");
}

TEST(DerOid, EncodesArcsInBase128)
{
    EXPECT_EQ(hex(der_oid("1.2.840.10045.2.1")), "06072a8648ce3d0201");
    EXPECT_EQ(hex(der_oid("2.5.29.30")), "0603551d1e");
    EXPECT_EQ(hex(der_oid("1.3.6.1.5.5.7.3.1")), "06082b06010505070301");
    EXPECT_EQ(hex(der_oid("2.999")), "06028837");
    EXPECT_EQ(hex(der_oid("1.2.1099511627776")), "06072aa08080808000");
}

TEST(DerOid, RefusesMalformedText)
{
    for (const char* text : {"1.40", "3.1", "1", "1..2", "1.2.", "", ".1.2", "1.a"}) {
        SCOPED_TRACE(text);
        try {
            (void)der_oid(text);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& refusal) {
            EXPECT_STREQ(refusal.what(), "malformed OID");
        }
    }
    try {
        (void)der_oid("1.2.1099511627777");
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& refusal) {
        EXPECT_STREQ(refusal.what(), "OID arc too large");
    }
}

TEST(DerTime, ChoosesUtcTimeOnlyFor1950To2049)
{
    struct Row {
        const char* name;
        std::int64_t seconds;
        const char* expected;
    };
    const Row rows[] = {
        {"last UTCTime second", 2524607999,
         "17"
         "0d"
         "3439313233313233353935395a"},
        {"first GeneralizedTime second after", 2524608000,
         "18"
         "0f"
         "32303530303130313030303030305a"},
        {"before 1950", -631152001,
         "18"
         "0f"
         "31393439313233313233353935395a"},
        {"one second before 1970", -1,
         "17"
         "0d"
         "3639313233313233353935395a"},
        {"epoch", 0,
         "17"
         "0d"
         "3730303130313030303030305a"},
        {"leap day 2024", 1709164800,
         "17"
         "0d"
         "3234303232393030303030305a"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(hex(der_time(row.seconds)), row.expected);
    }
}

}  // namespace
}  // namespace zephrakon::core

#include "core/encodings/pem_text.h"

#include <gtest/gtest.h>

namespace zephrakon::core {
namespace {

std::vector<std::uint8_t> counting_bytes(std::size_t count)
{
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return bytes;
}

TEST(PemEncode, CutsBase64IntoLinesOf64)
{
    std::string one_line = pem_encode("CERTIFICATE", counting_bytes(48));
    EXPECT_TRUE(one_line.starts_with("-----BEGIN CERTIFICATE-----\n"));
    EXPECT_TRUE(one_line.ends_with("\n-----END CERTIFICATE-----\n"));
    EXPECT_EQ(one_line.size(), 28u + 65u + 26u);

    std::string two_lines = pem_encode("CERTIFICATE", counting_bytes(49));
    std::size_t first_break = two_lines.find('\n', 28);
    EXPECT_EQ(first_break - 28, 64u);
    std::size_t second_break = two_lines.find('\n', first_break + 1);
    EXPECT_EQ(second_break - first_break - 1, 4u);
    EXPECT_EQ(two_lines.find('\r'), std::string::npos);

    EXPECT_EQ(pem_encode("PRIVATE KEY", {}), "-----BEGIN PRIVATE KEY-----\n-----END PRIVATE KEY-----\n");
}

TEST(PemDecode, RoundTripsWhatItWrites)
{
    for (std::size_t length : {0u, 1u, 47u, 48u, 49u, 300u}) {
        SCOPED_TRACE(length);
        auto bytes = counting_bytes(length);
        std::string text = pem_encode("CERTIFICATE", bytes);
        EXPECT_EQ(pem_decode("CERTIFICATE", text), bytes);
    }
}

TEST(PemDecode, RefusesEveryOtherForm)
{
    std::string good = pem_encode("CERTIFICATE", counting_bytes(100));
    std::string crlf;
    for (char c : good) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    std::string long_lines = good;
    long_lines.erase(long_lines.find('\n', 28), 1);  // joins the first two base64 lines
    struct Row {
        const char* name;
        std::string text;
    };
    const Row rows[] = {
        {"other label", pem_encode("PRIVATE KEY", counting_bytes(100))},
        {"carriage returns", crlf},
        {"line longer than 64", long_lines},
        {"text before", "x\n" + good},
        {"text after", good + "x"},
        {"no final line feed", good.substr(0, good.size() - 1)},
        {"two blocks", good + good},
        {"bad base64", "-----BEGIN CERTIFICATE-----\nYR==\n-----END CERTIFICATE-----\n"},
        {"short line before a full one",
         "-----BEGIN CERTIFICATE-----\nYWJj\n" + std::string(64, 'A') + "\n-----END CERTIFICATE-----\n"},
        {"empty line", "-----BEGIN CERTIFICATE-----\n\nYWJj\n-----END CERTIFICATE-----\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(pem_decode("CERTIFICATE", row.text), std::nullopt);
    }
}

TEST(PemDecodeAll, ReadsAChainInOrder)
{
    auto first = counting_bytes(70);
    auto second = counting_bytes(20);
    std::string chain = pem_encode("CERTIFICATE", first) + pem_encode("CERTIFICATE", second);
    auto blocks = pem_decode_all("CERTIFICATE", chain);
    ASSERT_TRUE(blocks);
    ASSERT_EQ(blocks->size(), 2u);
    EXPECT_EQ((*blocks)[0], first);
    EXPECT_EQ((*blocks)[1], second);
    EXPECT_EQ(pem_decode_all("CERTIFICATE", ""), std::nullopt);
    EXPECT_EQ(pem_decode_all("CERTIFICATE", chain + "\n"), std::nullopt);
}

}  // namespace
}  // namespace zephrakon::core

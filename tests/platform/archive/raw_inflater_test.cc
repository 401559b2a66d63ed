/*
 * Feeds raw deflate data through RawInflater and checks the end, shortage and damage results, then
 * checks crc32_update against known sums. inflate_all drives one inflater in a loop: it moves on
 * by the bytes consumed, collects the bytes produced and returns the first status other than
 * progressed. The input comes from test::deflate_raw.
 */
#include "platform/archive/raw_inflater.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/archive_builder.h"

namespace zephrakon::platform {
namespace {

std::span<const std::uint8_t> bytes_of(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Inflates `input` handed over `piece` bytes at a time into outputs of at most `room` bytes.
RawInflater::Status inflate_all(std::string_view input, std::size_t piece, std::size_t room, std::string& output)
{
    RawInflater inflater;
    EXPECT_TRUE(inflater.start());
    std::vector<std::uint8_t> buffer(room);
    std::size_t offset = 0;
    while (true) {
        std::size_t length = std::min(piece, input.size() - offset);
        std::size_t consumed = 0;
        std::size_t produced = 0;
        auto status = inflater.inflate(bytes_of(input.substr(offset, length)), buffer, consumed, produced);
        // The inflater may take less than the piece it was given when the output buffer is full,
        // so the next piece starts after what was consumed.
        offset += consumed;
        output.append(reinterpret_cast<const char*>(buffer.data()), produced);
        if (status != RawInflater::Status::progressed)
            return status;
    }
}

TEST(RawInflater, InflatesInPiecesAndReportsTheEnd)
{
    std::string data;
    // The numbers run 0, 919, 838 and so on, repeating after 1000 entries; the largest product,
    // 49999 * 7919, still fits an int.
    for (int index = 0; index < 50000; ++index)
        data += std::to_string(index * 7919 % 1000) + ",";
    std::string deflated = test::deflate_raw(data);
    for (std::size_t piece : {std::size_t(1), std::size_t(100), deflated.size()}) {
        SCOPED_TRACE(piece);
        std::string output;
        EXPECT_EQ(inflate_all(deflated, piece, 777, output), RawInflater::Status::stream_end);
        EXPECT_EQ(output, data);
    }
    std::string output;
    EXPECT_EQ(inflate_all(deflated.substr(0, deflated.size() / 2), 4096, 65536, output),
              RawInflater::Status::needs_input);
    // In deflate the low three bits of the first 0xFF announce a final block of the reserved type
    // 3, so decoding fails at once.
    std::string damaged = "\xFF\xFF\xFF\xFF" + deflated;
    output.clear();
    EXPECT_EQ(inflate_all(damaged, 4096, 65536, output), RawInflater::Status::damaged);
}

TEST(RawInflater, Crc32MatchesTheStandardCheckValue)
{
    EXPECT_EQ(crc32_update(0, bytes_of("123456789")), 0xCBF43926u);
    // The sum of the first part is the start value for the second, so data can be summed in
    // pieces.
    EXPECT_EQ(crc32_update(crc32_update(0, bytes_of("1234")), bytes_of("56789")), 0xCBF43926u);
    EXPECT_EQ(crc32_update(0, {}), 0u);
}

}  // namespace
}  // namespace zephrakon::platform

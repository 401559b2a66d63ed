/*
 * Checks SHA-256 against fixed digests, both in one call and through the Sha256 state that is fed
 * piece by piece and then finished. The lengths lie around the edges of the 64-byte block, where
 * padding and buffering change course, and the piecewise test cuts one message in many ways that
 * must all give the same digest.
 */
#include "core/digest/sha256.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/encodings/base64_hex.h"

namespace zephrakon::core {
namespace {

// Counts from 0 to 250 and starts over. As 251 shares no factor with the 64-byte block, the blocks
// of the 1000-byte message differ, and one that is skipped or swapped changes the digest.
std::vector<std::uint8_t> pattern(std::size_t length)
{
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t index = 0; index < length; ++index)
        bytes[index] = std::uint8_t(index % 251);
    return bytes;
}

TEST(Sha256, StandardVectorsAndPaddingBoundaries)
{
    struct Row {
        const char* name;
        std::string input;
        const char* expected;
    };
    // Padding takes at least 9 bytes, a marker byte and the 8-byte length. 55 + 9 fills one block
    // exactly, while 56 bytes spill into a second. The same edge returns one block later: 119 + 9
    // is 128, and 120 needs a third.
    const Row rows[] = {
        {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"two blocks of FIPS text", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"896-bit FIPS text",
         "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrst"
         "nopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {"55 bytes pad in one block", std::string(55, 'a'),
         "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {"56 bytes need a second block", std::string(56, 'a'),
         "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {"63 bytes", std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {"64 bytes", std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {"65 bytes", std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
        {"119 bytes", std::string(119, 'a'), "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
        {"120 bytes", std::string(120, 'a'), "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
        {"a million a", std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(hex_encode(sha256(row.input)), row.expected);
        // The same input again through the state object, which must agree with the single call.
        Sha256 state;
        state.update_text(row.input);
        EXPECT_EQ(hex_encode(state.finish()), row.expected);
    }
}

TEST(Sha256, PiecesOfAnySizeGiveTheOneCallDigest)
{
    const auto message = pattern(1000);
    const char* expected = "4e4c294b331f7a2099a379bec34b9f9fc03dc46ab465d998f4d683da53487e6d";
    // Settles the expected digest first; if the single call is wrong, comparing the pieces with it
    // would say nothing about the cutting.
    ASSERT_EQ(hex_encode(sha256(message)), expected);
    // Sizes just below, at and above 64 leave the buffer partly filled, exactly full or overrun
    // from one update to the next.
    for (std::size_t piece : {1, 7, 55, 56, 63, 64, 65, 128, 999, 1000}) {
        SCOPED_TRACE(piece);
        Sha256 state;
        for (std::size_t offset = 0; offset < message.size(); offset += piece) {
            // The last piece may be shorter: with 999 the second update has a single byte.
            std::size_t length = std::min(piece, message.size() - offset);
            state.update({message.data() + offset, length});
        }
        EXPECT_EQ(hex_encode(state.finish()), expected);
    }
    // Empty pieces between the others change nothing.
    Sha256 state;
    state.update({});
    state.update({message.data(), 10});
    // Comes while 10 bytes are waiting for their block to fill, whereas the empty piece before
    // came ahead of any data.
    state.update({});
    state.update({message.data() + 10, message.size() - 10});
    EXPECT_EQ(hex_encode(state.finish()), expected);
}

}  // namespace
}  // namespace zephrakon::core

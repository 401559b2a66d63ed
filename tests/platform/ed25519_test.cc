/*
 * Checks ed25519_verify with two known key and signature pairs, then with a wrong message, a wrong
 * key and a changed signature, which must all fail. The values are written in hex and go through
 * bytes_of, which turns them into arrays of the exact size the call takes.
 */
#include "platform/crypto/ed25519.h"

#include <gtest/gtest.h>

#include "core/encodings/base64_hex.h"

namespace zephrakon::platform {
namespace {

template <std::size_t N>
std::array<std::uint8_t, N> bytes_of(std::string_view hex)
{
    const auto decoded = core::hex_decode(hex);
    std::array<std::uint8_t, N> bytes{};
    EXPECT_TRUE(decoded && decoded->size() == N);
    // EXPECT_TRUE doesn't stop the test, so the size is checked again before copying; a wrong
    // length would otherwise write past the array.
    if (decoded && decoded->size() == N)
        std::copy(decoded->begin(), decoded->end(), bytes.begin());
    return bytes;
}

// The first two test vectors of RFC 8032, section 7.1.
TEST(Ed25519, ChecksTheStandardVectorsAndNothingElse)
{
    const auto key1 = bytes_of<32>("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
    const auto signature1 = bytes_of<64>("e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33"
                                         "bacc61e39701cf9b46bd25bf5f0595bbe2"
                                         "4655141438e7a100b");
    const auto key2 = bytes_of<32>("3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c");
    const auto signature2 = bytes_of<64>("92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e159"
                                         "96e458f3613d0f11d8c387b2eaeb4302ae"
                                         "eb00d291612bb0c00");
    EXPECT_TRUE(ed25519_verify(signature1, key1, ""));
    EXPECT_TRUE(ed25519_verify(signature2, key2, "\x72"));
    // The length is given because a view built from the literal alone would stop at the null byte
    // and be the empty message again.
    EXPECT_FALSE(ed25519_verify(signature1, key1, std::string_view("\x00", 1)));
    EXPECT_FALSE(ed25519_verify(signature2, key1, "\x72"));
    auto changed = signature2;
    // One flipped bit in the last of the 64 bytes has to be enough for refusal.
    changed[63] ^= 0x01;
    EXPECT_FALSE(ed25519_verify(changed, key2, "\x72"));
}

}  // namespace
}  // namespace zephrakon::platform

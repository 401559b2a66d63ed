/*
 * Generates P-256 keys, signs digests with them and has OpenSSL's high-level verification judge
 * the signatures. Keys and signatures travel as fixed arrays: the public point as two 32-byte
 * halves and the signature likewise, without any DER around them. openssl_verifies turns both into
 * the forms OpenSSL takes, while openssl_sha256 supplies the digest that sign_p256_digest expects,
 * because signing takes a digest but verification takes the message.
 */
#include "platform/crypto/p256.h"

#include <memory>

#include <gtest/gtest.h>
#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <openssl/x509.h>

namespace zephrakon::platform {
namespace {

// An independent check with OpenSSL's own verification: the public point goes in as a
// SubjectPublicKeyInfo, the signature as DER, the digest as OpenSSL computes it.
bool openssl_verifies(const std::array<std::uint8_t, 64>& point, std::span<const std::uint8_t> message,
                      const std::array<std::uint8_t, 64>& signature)
{
    std::vector<std::uint8_t> spki = {0x30, 0x59, 0x30, 0x13, 0x06, 0x07, 0x2a, 0x86, 0x48,
                                      0xce, 0x3d, 0x02, 0x01, 0x06, 0x08, 0x2a, 0x86, 0x48,
                                      0xce, 0x3d, 0x03, 0x01, 0x07, 0x03, 0x42, 0x00, 0x04};
    // The 27 fixed bytes and the 64 of the point give a 91-byte key.
    spki.insert(spki.end(), point.begin(), point.end());
    // d2i_PUBKEY moves the pointer it is given past what it parsed, so it gets a copy and not the
    // vector's own.
    const unsigned char* cursor = spki.data();
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        d2i_PUBKEY(nullptr, &cursor, static_cast<long>(spki.size())), EVP_PKEY_free);
    if (!key)
        return false;
    std::unique_ptr<ECDSA_SIG, decltype(&ECDSA_SIG_free)> parsed(ECDSA_SIG_new(), ECDSA_SIG_free);
    // ECDSA_SIG_set0 takes over both numbers, so they are freed with parsed and must not be freed
    // here. Bytes 0 to 31 are r and 32 to 63 are s, each big-endian.
    ECDSA_SIG_set0(parsed.get(), BN_bin2bn(signature.data(), 32, nullptr),
                   BN_bin2bn(signature.data() + 32, 32, nullptr));
    // Starting from null makes i2d_ECDSA_SIG allocate the buffer, which then has to go back
    // through OPENSSL_free.
    unsigned char* der = nullptr;
    int der_length = i2d_ECDSA_SIG(parsed.get(), &der);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Only 1 means a valid signature. A mismatch gives 0 and other errors may be negative, which a
    // plain truth test would take for success.
    bool good = EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
        EVP_DigestVerify(context.get(), der, static_cast<std::size_t>(der_length), message.data(), message.size()) == 1;
    OPENSSL_free(der);
    return good;
}

std::array<std::uint8_t, 32> openssl_sha256(std::span<const std::uint8_t> message)
{
    std::array<std::uint8_t, 32> digest{};
    SHA256(message.data(), message.size(), digest.data());
    return digest;
}

TEST(P256, SignaturesVerifyWithOpenSsl)
{
    std::array<std::uint8_t, 32> d{};
    std::array<std::uint8_t, 64> point{};
    auto made = generate_p256_key(d, point);
    ASSERT_TRUE(made) << made.error();
    EXPECT_NE(d, (std::array<std::uint8_t, 32>{}));

    // The empty text covers a message of length zero, whose digest is still a full 32 bytes.
    for (std::string_view text : {std::string_view(""), std::string_view("tbs certificate bytes")}) {
        SCOPED_TRACE(text);
        std::span<const std::uint8_t> message(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        auto signed_digest = sign_p256_digest(d, point, openssl_sha256(message));
        ASSERT_TRUE(signed_digest) << signed_digest.error();
        const std::array<std::uint8_t, 64> signature = *signed_digest;
        EXPECT_TRUE(openssl_verifies(point, message, signature));
        std::array<std::uint8_t, 64> broken = signature;
        // Byte 40 lies in the second half, so r stays intact and s alone is wrong; one flipped bit
        // must be enough to fail.
        broken[40] ^= 1;
        EXPECT_FALSE(openssl_verifies(point, message, broken));
    }
}

TEST(P256, EachKeyIsNew)
{
    std::array<std::uint8_t, 32> first{}, second{};
    std::array<std::uint8_t, 64> first_point{}, second_point{};
    ASSERT_TRUE(generate_p256_key(first, first_point));
    ASSERT_TRUE(generate_p256_key(second, second_point));
    EXPECT_NE(first, second);
    EXPECT_NE(first_point, second_point);
}

TEST(P256, APointOffTheCurveIsRefusedWithTheCallsName)
{
    std::array<std::uint8_t, 32> d{};
    std::array<std::uint8_t, 64> point{};
    ASSERT_TRUE(generate_p256_key(d, point));
    // Byte 63 is the lowest of y. For a given x only y and p - y lie on the curve, so a y changed
    // by one falls off it.
    point[63] ^= 1;
    std::array<std::uint8_t, 32> digest{};
    auto signed_digest = sign_p256_digest(d, point, digest);
    ASSERT_FALSE(signed_digest);
    const std::string& error = signed_digest.error();
    // The message opens with the OpenSSL call that failed and goes on with its error code in hex;
    // just these fixed parts are compared, not the code.
    EXPECT_TRUE(error.starts_with("EVP_PKEY_")) << error;
    EXPECT_NE(error.find(" failed (0x"), std::string::npos) << error;
}

}  // namespace
}  // namespace zephrakon::platform

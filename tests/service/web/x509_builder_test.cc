/*
 * Checks the certificate builder against DER written out as hex: whole for the name and the
 * private key, by searched fragments for the extensions. The tests share no state; sample_key
 * gives two of them a fixed key, so the expected values are put together from the key's own parts.
 * A DER length counts the bytes after it, so a changed text here needs each enclosing length
 * changed too.
 */
#include "service/web/certs/x509_builder.h"

#include <gtest/gtest.h>

#include "core/digest/sha256.h"
#include "core/encodings/base64_hex.h"

namespace zephrakon::service {
using namespace core;

namespace {

P256Key sample_key()
{
    // The bytes run 0, 2, 3 up to 96, each different, so a part that is swapped or shifted shows
    // in the encoded hex.
    std::vector<std::uint8_t> bytes(96);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i + 1);
    bytes[0] = 0;  // a scalar with a leading zero keeps all 32 bytes
    return *key_from_bytes(bytes);
}

TEST(KeyBytes, OnlyExactly96BytesMakeAKey)
{
    std::vector<std::uint8_t> bytes(97, 7);
    EXPECT_EQ(key_from_bytes(std::span(bytes).first(95)), std::nullopt);
    EXPECT_EQ(key_from_bytes(bytes), std::nullopt);
    auto key = key_from_bytes(std::span(bytes).first(96));
    ASSERT_TRUE(key);
    EXPECT_EQ(key_to_bytes(*key), std::vector<std::uint8_t>(96, 7));
}

TEST(BuildName, PutsTheOrganizationFirst)
{
    // The lengths add up from the inside: 0x12 + 2 is 20 bytes for the organization's set and 0x0d
    // + 2 is 15 for the common name's, together 35, the outer 0x23.
    EXPECT_EQ(hex_encode(build_name("host", "Zephrakon")),
              "3023"
              "3112"
              "3010"
              "060355040a"
              "0c095a65706872616b6f6e"
              "310d"
              "300b"
              "0603550403"
              "0c04686f7374");
}

TEST(KeyIdentifier, IsTheSha256OfTheUncompressedPointCut)
{
    P256Key key = sample_key();
    auto point = ec_point(key.public_point());
    EXPECT_EQ(point[0], 0x04);
    auto digest = sha256(point);
    auto identifier = key_identifier(key.public_point());
    // The identifier's own length ends the comparison, so only the leading bytes of the digest
    // have to match.
    EXPECT_TRUE(std::equal(identifier.begin(), identifier.end(), digest.begin()));
}

TEST(EncodePrivateKey, IsPkcs8WithTheWholeScalarAndThePoint)
{
    P256Key key = sample_key();
    std::string der = hex_encode(encode_private_key(key));
    std::string scalar = hex_encode(key.d);
    std::string point = hex_encode(ec_point(key.public_point()));
    EXPECT_EQ(der,
              "308187020100301306072a8648ce3d020106082a8648ce3d030107046d306b0201010420" + scalar + "a144034200" +
                  point);
    EXPECT_TRUE(scalar.starts_with("00"));
}

TEST(BuildHostExtensions, ListsTheNamesInTheOrderGiven)
{
    CertificateRequest request;
    request.dns_names = {"a", "b"};
    request.rfc822_names = {"c"};
    std::string extensions = hex_encode(build_host_extensions(request));
    // subjectAltName: not critical, SEQUENCE { [2] "a", [2] "b", [1] "c" }.
    EXPECT_NE(extensions.find("0603551d11040b"
                              "3009"
                              "820161"
                              "820162"
                              "810163"),
              std::string::npos)
        << extensions;
    // basicConstraints: critical, an empty SEQUENCE.
    EXPECT_NE(extensions.find("0603551d130101ff04023000"), std::string::npos) << extensions;
}

TEST(BuildCaExtensions, KeepsServerAuthWhateverThePurposes)
{
    CertificateRequest request;
    request.is_host = false;
    // DER packs the first two numbers into one byte, 40 * 1 + 3 = 43 = 0x2b. This purpose would
    // end in 0302, where the serverAuth that is kept ends in 0301.
    request.key_purposes = {"1.3.6.1.5.5.7.3.2"};
    std::string extensions = hex_encode(build_ca_extensions(request));
    EXPECT_NE(extensions.find("0603551d25040c300a06082b06010505070301"), std::string::npos) << extensions;
    EXPECT_EQ(extensions.find("2b06010505070302"), std::string::npos);
    // nameConstraints is critical and starts with dNSName localhost.
    EXPECT_NE(extensions.find("0603551d1e0101ff"), std::string::npos);
    EXPECT_NE(extensions.find("300b82096c6f63616c686f7374"), std::string::npos);
}

}  // namespace
}  // namespace zephrakon::service

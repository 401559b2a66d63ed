#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/encodings/der_writer.h"
#include "service/web/certs/p256_key.h"

// The X.509 builders of the local certificate authority: names, the CA and host extension sets,
// the TBSCertificate, the signed certificate and a host key's PKCS#8 form, all in DER.
namespace zephrakon::service {

// Everything a certificate is built from.
struct CertificateRequest {
    bool is_host = true;                                         // host extension set; false: the CA's
    std::vector<std::uint8_t> serial;                            // the serial number's big-endian bytes
    core::DerBytes issuer;                                       // the issuer's Name in DER (build_name)
    core::DerBytes subject;                                      // the subject's Name in DER
    std::int64_t not_before = 0;                                 // seconds since 1970
    std::int64_t not_after = 0;                                  // seconds since 1970
    std::array<std::uint8_t, 64> subject_key{};                  // the certified public point, X then Y
    std::array<std::uint8_t, 64> issuer_key{};                   // the signer's public point, for the authority key id
    std::vector<std::string> dns_names;                          // a host certificate's subjectAltName DNS names
    std::vector<std::string> key_purposes{"1.3.6.1.5.5.7.3.1"};  // a host's extKeyUsage, dotted
    std::vector<std::string> rfc822_names;                       // further subjectAltName entries after the DNS names
};

// Name = SEQUENCE { SET { O = organization }, SET { CN = common name } }, both UTF8String.
[[nodiscard]] core::DerBytes build_name(std::string_view common_name, std::string_view organization);

// AlgorithmIdentifier of a P-256 public key.
[[nodiscard]] core::DerBytes p256_algorithm();

// 0x04, X, Y: the uncompressed point.
[[nodiscard]] std::array<std::uint8_t, 65> ec_point(std::span<const std::uint8_t, 64> public_point);

// The first 20 bytes of the SHA-256 of the uncompressed point.
[[nodiscard]] std::array<std::uint8_t, 20> key_identifier(std::span<const std::uint8_t, 64> public_point);

// Extension = SEQUENCE { OID, BOOLEAN TRUE only when critical, OCTET STRING { value } }.
[[nodiscard]] core::DerBytes der_extension(std::string_view oid, bool critical, std::span<const std::uint8_t> value);

[[nodiscard]] core::DerBytes build_ca_extensions(const CertificateRequest& request);
[[nodiscard]] core::DerBytes build_host_extensions(const CertificateRequest& request);
[[nodiscard]] core::DerBytes build_tbs_certificate(const CertificateRequest& request);

// The signed certificate; refused with sign_p256's message.
[[nodiscard]] base::Result<core::DerBytes> sign_certificate(const CertificateRequest& request, const P256Key& key);

// PrivateKeyInfo { 0, P-256, OCTET STRING { ECPrivateKey { 1, d, [1] public point } } }. The
// caller wipes the result after use.
[[nodiscard]] core::DerBytes encode_private_key(const P256Key& key);

}  // namespace zephrakon::service

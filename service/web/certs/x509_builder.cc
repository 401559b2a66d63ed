/*
 * Assembles X.509 version 3 certificates in DER, signs them, and encodes private keys as PKCS#8.
 * sign_certificate drives the work: build_tbs_certificate lays out the part to be signed, with
 * authority or host extensions as request.is_host says, and the signature is then made over
 * exactly those bytes. key_identifier ties the two kinds together, since a host certificate names
 * its issuer's key by the same computation that gives a certificate its own identifier. No state
 * is kept between calls.
 */
#include "service/web/certs/x509_builder.h"

#include <algorithm>

#include "core/digest/sha256.h"

namespace zephrakon::service {
using namespace core;

namespace {

constexpr std::string_view EcPublicKey = "1.2.840.10045.2.1";
constexpr std::string_view Prime256v1 = "1.2.840.10045.3.1.7";
constexpr std::string_view EcdsaWithSha256 = "1.2.840.10045.4.3.2";
constexpr std::string_view CommonName = "2.5.4.3";
constexpr std::string_view OrganizationName = "2.5.4.10";
constexpr std::string_view SubjectKeyIdentifier = "2.5.29.14";
constexpr std::string_view KeyUsage = "2.5.29.15";
constexpr std::string_view SubjectAltName = "2.5.29.17";
constexpr std::string_view BasicConstraints = "2.5.29.19";
constexpr std::string_view NameConstraints = "2.5.29.30";
constexpr std::string_view AuthorityKeyIdentifier = "2.5.29.35";
constexpr std::string_view ExtKeyUsage = "2.5.29.37";
constexpr std::string_view ServerAuth = "1.3.6.1.5.5.7.3.1";
constexpr std::string_view Localhost = "localhost";
constexpr std::string_view Organization = "Zephrakon";

// Doesn't reallocate as long as the caller has reserved enough, which encode_private_key relies on
// for key material.
void append_to(DerBytes& out, const DerBytes& part)
{
    out.insert(out.end(), part.begin(), part.end());
}

// Tag 0x31 is a SET; a distinguished name is a sequence of such sets, here with one attribute
// each.
DerBytes attribute_set(std::string_view oid, std::string_view value)
{
    DerBytes attribute = der_sequence({der_oid(oid), der_utf8_string(value)});
    return der_tlv(0x31, attribute);
}

DerBytes subject_public_key_info(std::span<const std::uint8_t, 64> public_point)
{
    auto point = ec_point(public_point);
    return der_sequence({p256_algorithm(), der_bit_string(point, 0)});
}

// Used both inside the signed part and beside the signature; X.509 requires the two to be
// identical. ECDSA with SHA-256 takes no parameters, so the sequence holds the identifier alone.
DerBytes signature_algorithm()
{
    return der_sequence({der_oid(EcdsaWithSha256)});
}

DerBytes subject_key_identifier_extension(const CertificateRequest& request)
{
    auto identifier = key_identifier(request.subject_key);
    return der_extension(SubjectKeyIdentifier, false, der_octet_string(identifier));
}

DerBytes name_constraints()
{
    constexpr std::uint8_t Ipv4Loopback[] = {0x7F, 0, 0, 0, 0xFF, 0, 0, 0};
    std::uint8_t ipv6_loopback[32] = {};
    // Byte 15 ends the address ::1, and the 16 mask bytes of 0xFF after it admit that single
    // address.
    ipv6_loopback[15] = 0x01;
    std::fill(ipv6_loopback + 16, ipv6_loopback + 32, 0xFF);
    DerBytes organization_only = der_sequence({attribute_set(OrganizationName, Organization)});
    // A constraint binds only names of its own type, so each type is listed: 2 is DNS, 7 IP
    // address, 1 e-mail, 6 URI and 4 directory name. The DNS entry "localhost" also admits names
    // below it, such as shop.localhost. A directory name is a CHOICE in ASN.1, so its tag must be
    // explicit.
    const DerBytes names[] = {
        der_implicit(2, text_bytes(Localhost)), der_implicit(7, Ipv4Loopback),
        der_implicit(7, ipv6_loopback),         der_implicit(1, text_bytes(Localhost)),
        der_implicit(6, text_bytes(Localhost)), der_explicit(4, organization_only),
    };
    std::vector<DerBytes> subtrees;
    for (const DerBytes& name : names)
        subtrees.push_back(der_sequence({name}));
    // Tag 0 marks the permitted subtrees; tag 1 would turn the same list into exclusions.
    return der_sequence({der_explicit(0, der_concat(subtrees))});
}

}  // namespace

DerBytes build_name(std::string_view common_name, std::string_view organization)
{
    // The organization comes first because the directory name constraint matches from the start of
    // a name; with the common name first, a host's subject would fall outside it.
    return der_sequence({attribute_set(OrganizationName, organization), attribute_set(CommonName, common_name)});
}

DerBytes p256_algorithm()
{
    return der_sequence({der_oid(EcPublicKey), der_oid(Prime256v1)});
}

std::array<std::uint8_t, 65> ec_point(std::span<const std::uint8_t, 64> public_point)
{
    std::array<std::uint8_t, 65> point{};
    // 0x04 marks an uncompressed point, with X and Y both following in full.
    point[0] = 0x04;
    std::copy(public_point.begin(), public_point.end(), point.begin() + 1);
    return point;
}

// Hashes the 65-byte point, prefix included, and keeps the first 20 of the 32 digest bytes.
// Changing this would break the match with the KeyId stored in ca.json.
std::array<std::uint8_t, 20> key_identifier(std::span<const std::uint8_t, 64> public_point)
{
    auto point = ec_point(public_point);
    Sha256::Digest digest = sha256(point);
    std::array<std::uint8_t, 20> identifier{};
    std::copy(digest.begin(), digest.begin() + 20, identifier.begin());
    return identifier;
}

DerBytes der_extension(std::string_view oid, bool critical, std::span<const std::uint8_t> value)
{
    // DER leaves out a value equal to its default, so "critical" is written only when true.
    if (critical)
        return der_sequence({der_oid(oid), der_boolean(true), der_octet_string(value)});
    return der_sequence({der_oid(oid), der_octet_string(value)});
}

// The path length of 0 lets the authority sign host certificates but no further authority beneath
// it.
DerBytes build_ca_extensions(const CertificateRequest& request)
{
    // In binary 0000 0110, bits 5 and 6 counted from the left; the last bit is declared unused.
    constexpr std::uint8_t CertificateSigning[] = {0x06};  // keyCertSign and cRLSign
    return der_sequence({
        der_extension(BasicConstraints, true, der_sequence({der_boolean(true), der_integer(std::uint32_t{0})})),
        der_extension(KeyUsage, true, der_bit_string(CertificateSigning, 1)),
        der_extension(ExtKeyUsage, false, der_sequence({der_oid(ServerAuth)})),
        der_extension(NameConstraints, true, name_constraints()),
        subject_key_identifier_extension(request),
    });
}

DerBytes build_host_extensions(const CertificateRequest& request)
{
    // Only the leftmost bit is set, so the other 7 are declared unused. The empty basic
    // constraints below mean "not an authority", because false is the default and is left out.
    constexpr std::uint8_t DigitalSignature[] = {0x80};
    std::vector<DerBytes> purposes;
    for (const std::string& purpose : request.key_purposes)
        purposes.push_back(der_oid(purpose));
    std::vector<DerBytes> alternative_names;
    for (const std::string& name : request.dns_names)
        alternative_names.push_back(der_implicit(2, text_bytes(name)));
    for (const std::string& name : request.rfc822_names)
        alternative_names.push_back(der_implicit(1, text_bytes(name)));
    // Taken from the issuer's key, not the host's, so that a client can find the authority's
    // certificate by it.
    auto authority = key_identifier(request.issuer_key);
    return der_sequence({
        der_extension(BasicConstraints, true, der_sequence({})),
        der_extension(KeyUsage, true, der_bit_string(DigitalSignature, 7)),
        der_extension(ExtKeyUsage, false, der_sequence(purposes)),
        der_extension(SubjectAltName, false, der_sequence(alternative_names)),
        subject_key_identifier_extension(request),
        der_extension(AuthorityKeyIdentifier, false, der_sequence({der_implicit(0, authority)})),
    });
}

DerBytes build_tbs_certificate(const CertificateRequest& request)
{
    DerBytes extensions = request.is_host ? build_host_extensions(request) : build_ca_extensions(request);
    // The standard fixes this order of fields. Version is counted from zero, so 2 means version 3,
    // which extensions require.
    return der_sequence({
        der_explicit(0, der_integer(std::uint32_t{2})),
        der_integer(request.serial),
        signature_algorithm(),
        request.issuer,
        der_sequence({der_time(request.not_before), der_time(request.not_after)}),
        request.subject,
        subject_public_key_info(request.subject_key),
        der_explicit(3, extensions),
    });
}

base::Result<DerBytes> sign_certificate(const CertificateRequest& request, const P256Key& key)
{
    DerBytes tbs = build_tbs_certificate(request);
    ZEPH_TRY(auto signature, sign_p256(key, tbs));
    // The raw signature is r in bytes 0 to 31 and s in 32 to 63; X.509 wants them as a sequence of
    // two integers.
    std::span<const std::uint8_t> r(signature.data(), 32);
    std::span<const std::uint8_t> s(signature.data() + 32, 32);
    DerBytes signature_value = der_sequence({der_integer(r), der_integer(s)});
    return der_sequence({std::move(tbs), signature_algorithm(), der_bit_string(signature_value, 0)});
}

DerBytes encode_private_key(const P256Key& key)
{
    // Built piece by piece into buffers reserved up front, so no copy of the scalar is left behind
    // in memory that was given back without being wiped.
    auto point = ec_point(key.public_point());
    // The inner structure has version 1 and the outer PKCS#8 one version 0. The curve is named
    // only in the outer algorithm field.
    DerBytes version = der_integer(std::uint32_t{1});
    DerBytes public_part = der_explicit(1, der_bit_string(point, 0));
    DerBytes scalar = der_octet_string(key.d);
    DerBytes inner;
    inner.reserve(version.size() + scalar.size() + public_part.size());
    append_to(inner, version);
    append_to(inner, scalar);
    append_to(inner, public_part);
    secure_wipe_bytes(scalar);
    DerBytes ec_private_key = der_tlv(0x30, inner);
    secure_wipe_bytes(inner);
    DerBytes wrapped = der_tlv(0x04, ec_private_key);
    secure_wipe_bytes(ec_private_key);

    DerBytes info_version = der_integer(std::uint32_t{0});
    DerBytes algorithm = p256_algorithm();
    DerBytes outer;
    outer.reserve(info_version.size() + algorithm.size() + wrapped.size());
    append_to(outer, info_version);
    append_to(outer, algorithm);
    append_to(outer, wrapped);
    secure_wipe_bytes(wrapped);
    DerBytes info = der_tlv(0x30, outer);
    secure_wipe_bytes(outer);
    // The result still holds the scalar, so the caller must wipe it, as site_certificate_locked
    // does after making the PEM text.
    return info;
}

}  // namespace zephrakon::service

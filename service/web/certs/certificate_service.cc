/*
 * Keeps the local certificate authority in the certs folder as ca.json, a PEM certificate and a
 * protected private key. ensure_ca returns the stored authority through load_ca or has create_ca
 * make one. It holds the same lock as remove_ca_files, so within one service object creation and
 * removal can't overlap. The loading methods and write_ca_crt don't take that lock. ca.crt is a
 * further copy of the certificate, written from the loaded record.
 */
#include "service/web/certs/certificate_service.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "base/encodings/json_members.h"
#include "core/digest/sha256.h"
#include "core/encodings/base64_hex.h"
#include "core/encodings/pem_text.h"
#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/protocol/keys.h"
#include "core/secrets/random_bytes.h"
#include "core/settings/data_folder.h"
#include "service/web/certs/certificate_profile.h"
#include "service/web/certs/key_protection.h"
#include "service/web/certs/schema_json.h"
#include "service/web/certs/x509_builder.h"

namespace zephrakon::service {
using namespace core;

namespace {

using certificate_profile::CertificateLabel;
using certificate_profile::Organization;

constexpr std::string_view ReplaceHint = "; replace it with: zeph untrust, then zeph trust";
constexpr std::int64_t CaLifetime = 315360000;  // 3,650 days from notBefore

// This and as_bytes only view the same memory under another type, so the source must outlive the
// result.
std::string_view as_text(std::span<const std::uint8_t> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::span<const std::uint8_t> as_bytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

CertificateService::CertificateService(const std::filesystem::path& data_folder, Clock clock)
    : certs_folder_(DataFolder(data_folder).certs())
    , clock_(std::move(clock))
{
}

std::int64_t CertificateService::now() const
{
    // An empty clock means the system clock; either way the value is compared with certificate
    // times in Unix seconds.
    if (clock_)
        return clock_();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Has three outcomes: no authority, a checked record, or a refusal when ca.json is there but the
// stored data doesn't hold together.
base::Result<std::optional<CaRecord>> CertificateService::load_ca() const
{
    std::error_code failure;
    std::filesystem::path json_path = ca_json_file();
    if (!std::filesystem::exists(std::filesystem::status(json_path, failure)) || failure)
        return std::optional<CaRecord>();

    auto json = read_schema_json(json_path);
    auto pem = read_file_limited(ca_pem_file(), 65536);
    // Filled inside the condition below, which relies on && stopping early: `json` and `pem` are
    // tested before they are dereferenced, and `der` is decoded before it is hashed. The
    // fingerprint must be the hex SHA-256 of the certificate, and the PEM file must equal its
    // re-encoding byte for byte, so even a reformatted PEM file counts as damaged.
    std::optional<std::vector<std::uint8_t>> der;
    // The common name is checked too: without it the host certificates' issuer wouldn't match the
    // authority's subject and no chain would verify.
    bool sound = json && pem && (*json)[protocol::keys::Der].is_string() &&
        (*json)[protocol::keys::Fingerprint].is_string() &&
        !base::text_or_empty(*json, protocol::keys::CommonName).empty() &&
        base::int64_member(*json, protocol::keys::NotAfter) &&
        (der = base64_decode((*json)[protocol::keys::Der].get<std::string>())) &&
        hex_encode(sha256(*der)) == (*json)[protocol::keys::Fingerprint].get<std::string>() &&
        pem_encode(CertificateLabel, *der) == *pem;
    if (!sound)
        return base::failed("the Zephrakon certificate authority in " + path_to_utf8(certs_folder_) + " is damaged");
    CaRecord record;
    record.path = ca_pem_file();
    record.der = std::move(*der);
    record.fingerprint = (*json)[protocol::keys::Fingerprint].get<std::string>();
    record.common_name = base::text_or_empty(*json, protocol::keys::CommonName);
    record.not_after = *base::int64_member(*json, protocol::keys::NotAfter);
    return std::optional<CaRecord>(std::move(record));
}

base::Result<CaRecord> CertificateService::ensure_ca()
{
    std::lock_guard guard(lock_);
    return ensure_ca_locked();
}

// Runs with lock_ held, so two threads can't both find no authority and each create one. A damaged
// or expired authority is refused with a hint rather than replaced, since a new one would have to
// be trusted anew.
base::Result<CaRecord> CertificateService::ensure_ca_locked()
{
    auto record = load_ca();
    if (!record)
        return base::failed(record.error() + std::string(ReplaceHint));
    if (*record) {
        // An authority whose `not_after` equals the current second already counts as expired.
        if ((*record)->not_after <= now())
            return base::failed("the Zephrakon certificate authority has expired" + std::string(ReplaceHint));
        return std::move(**record);
    }
    return create_ca();
}

base::Result<CaRecord> CertificateService::create_ca()
{
    ZEPH_TRY(auto key, make_p256_key());
    ZEPH_TRY(auto serial, certificate_profile::random_serial());
    // Four random bytes add eight hex digits to the name, which tells a new authority from an
    // earlier one.
    std::vector<std::uint8_t> name_bytes(4);
    ZEPH_TRY_VOID(random_bytes(name_bytes));
    std::string common_name = "Zephrakon local CA " + hex_encode(name_bytes);
    std::int64_t time = now();

    CertificateRequest request;
    request.is_host = false;
    request.serial = std::move(serial);
    request.issuer = build_name(common_name, Organization);
    // Subject and issuer are the same, as are their keys below: the authority signs itself.
    request.subject = request.issuer;
    request.not_before = time - certificate_profile::BackdateSeconds;
    // The lifetime counts from the backdated start, so the authority ends 3,649 days after its
    // creation, not 3,650.
    request.not_after = request.not_before + CaLifetime;
    request.subject_key = key.public_point();
    request.issuer_key = request.subject_key;
    ZEPH_TRY(auto der, sign_certificate(request, key));

    std::vector<std::uint8_t> plain = key_to_bytes(key);
    auto blob = protect_ca_key(plain);
    // Wiped before the result is looked at, so the early return below doesn't leave the key bytes
    // in this buffer.
    secure_wipe_bytes(plain);
    if (!blob)
        return std::move(blob).refusal();

    CaRecord record;
    record.path = ca_pem_file();
    record.der = std::move(der);
    record.fingerprint = hex_encode(sha256(record.der));
    record.common_name = common_name;
    record.not_after = request.not_after;
    nlohmann::json json = {
        {protocol::keys::CommonName, common_name},
        {protocol::keys::Der, base64_encode(record.der)},
        {protocol::keys::Fingerprint, record.fingerprint},
        {protocol::keys::KeyId, hex_encode(key_identifier(request.subject_key))},
        {protocol::keys::NotAfter, record.not_after},
        {protocol::keys::Schema, 1},
    };

    // Without ca.json there is no authority, so one whose writing stops half-way is never taken
    // for a whole one.
    std::error_code ignored;
    std::filesystem::remove(ca_json_file(), ignored);
    // The folder is closed to others before the key is written into it.
    ZEPH_TRY_VOID(certificate_profile::make_private_folder(certs_folder_));
    // Each write runs only if the one before it succeeded, and ca.json comes last because load_ca
    // takes it as the sign of an authority. If the PEM write fails, the key file stays behind
    // without ca.json, and the next ensure_ca creates a new authority over it.
    auto written = write_sensitive_file(ca_key_file(), as_text(*blob));
    if (written)
        written = write_text_file(record.path, pem_encode(CertificateLabel, record.der));
    if (written)
        written = write_text_file(ca_json_file(), json.dump(2) + "\n");
    if (!written)
        return std::move(written).refusal();
    return record;
}

base::Result<P256Key> CertificateService::load_ca_key() const
{
    auto blob = read_file_limited(ca_key_file(), 8192);
    if (!blob)
        return base::failed("the Zephrakon certificate authority's key is missing");
    auto plain = unprotect_ca_key(as_bytes(*blob));
    // This buffer and `plain` below are each wiped before the following result is tested, so the
    // early returns leave no key bytes in them.
    secure_wipe_bytes(*blob);
    if (!plain)
        return std::move(plain).refusal();
    auto key = key_from_bytes(*plain);
    secure_wipe_bytes(*plain);
    if (!key)
        return base::failed("the Zephrakon certificate authority's key is damaged");
    return std::move(*key);
}

// Safe to call repeatedly: ca.crt is written only when it is missing or differs from the current
// certificate, so ca_status doesn't rewrite it each time.
base::Result<std::filesystem::path> CertificateService::write_ca_crt() const
{
    ZEPH_TRY(auto record, load_ca());
    if (!record)
        return base::failed("there's no Zephrakon certificate authority yet");
    std::string text = pem_encode(CertificateLabel, record->der);
    std::filesystem::path crt = certs_folder_ / "ca.crt";
    // The extra byte in the limit is enough to notice a longer file, which then can't match
    // `text`.
    auto existing = read_file_limited(crt, text.size() + 1);
    if (!existing || *existing != text) {
        ZEPH_TRY_VOID(write_text_file(crt, text));
    }
    return crt;
}

base::Result<void> CertificateService::remove_ca_files()
{
    std::lock_guard guard(lock_);
    std::error_code failure;
    // Removes the folder with everything in it, not just the authority's files. A folder that
    // doesn't exist is no error, so removing twice succeeds.
    std::filesystem::remove_all(certs_folder_, failure);
    if (failure)
        return base::failed("can't remove " + path_to_utf8(certs_folder_) + ": " + system_error_text(failure));
    return base::succeeded();
}

TrustState CertificateService::ca_is_trusted(std::span<const std::uint8_t> der)
{
    return trust_cache_.ca_is_trusted(der);
}

}  // namespace zephrakon::service

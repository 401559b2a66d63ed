// The host side of CertificateService: issuing, reusing and removing one host's certificate files.
#include <nlohmann/json.hpp>

#include "base/encodings/json_members.h"
#include "core/encodings/base64_hex.h"
#include "core/encodings/pem_text.h"
#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/names/database_names.h"
#include "core/projects/project_names.h"
#include "core/protocol/keys.h"
#include "platform/fs/folder_identity.h"
#include "service/web/certs/certificate_profile.h"
#include "service/web/certs/certificate_service.h"
#include "service/web/certs/schema_json.h"
#include "service/web/certs/x509_builder.h"

namespace zephrakon::service {
using namespace core;

namespace {

using certificate_profile::CertificateLabel;
using certificate_profile::Organization;
using certificate_profile::PrivateKeyLabel;

constexpr std::int64_t HostLifetime = 34214400;  // 396 days
// 30 days are 2,592,000 seconds; the extra second makes the >= in reusable_until mean "more than
// 30 days".
constexpr std::int64_t RenewalMargin = 2592001;  // more than 30 days must be left for reuse
constexpr std::size_t MaxKnownRecords = 4096;    // past this many, the kept records start afresh

// The three files of one host, which share a stem in the sites folder. The JSON record vouches for
// the other two, so it is written last.
struct SitePaths {
    std::filesystem::path pem;
    std::filesystem::path key;
    std::filesystem::path json;
};

// Appends the endings to the stem instead of replacing an extension, so a stem with a dot stays
// whole: "a.b" gives "a.b.pem". The stem isn't checked here; callers that take a project name
// check it first.
SitePaths site_paths(const std::filesystem::path& sites, std::string_view stem)
{
    std::string name(stem);
    return {sites / utf8_to_path(name + ".pem"), sites / utf8_to_path(name + ".key"),
            sites / utf8_to_path(name + ".json")};
}

// An error while looking counts as "not there", so the host is issued anew instead of the call
// throwing.
bool regular_file_exists(const std::filesystem::path& path)
{
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

// The existing files' end of validity when they may be served again. A certificate that already
// ends with its authority can't be made to last longer, so in the authority's last 30 days it is
// kept while valid instead of being issued anew on every reload.
std::optional<std::int64_t> reusable_until(const SitePaths& paths, const HostRecord& record, std::string_view stem,
                                           const CaRecord& ca, std::int64_t now)
{
    // A new authority has another fingerprint, so each host certificate of the old one fails here
    // and is replaced the next time it is asked for. The stem test turns away a record copied from
    // another host.
    if (record.ca != ca.fingerprint || record.name != stem || !record.not_after)
        return std::nullopt;
    // The record alone isn't enough: if the certificate or key was deleted, the host is issued
    // anew.
    if (!regular_file_exists(paths.pem) || !regular_file_exists(paths.key))
        return std::nullopt;
    std::int64_t until = *record.not_after;
    // With 45 days left the certificate is reused; with exactly 30 days, 2,592,000 seconds, it
    // falls one second short and is issued anew unless it ends with the authority.
    bool far_from_end = until - now >= RenewalMargin;
    bool ends_with_authority = until == ca.not_after && until > now;
    if (!far_from_end && !ends_with_authority)
        return std::nullopt;
    return until;
}

}  // namespace

// Takes the lock once and then calls only the _locked forms; lock_ isn't recursive, so calling a
// method that locks it again from here would hang or worse.
base::Result<SiteCertificate> CertificateService::ensure_site_certificate(std::string_view stem, std::string_view host)
{
    std::lock_guard guard(lock_);
    ZEPH_TRY(auto ca, ensure_ca_locked());
    return site_certificate_locked(ca, stem, host);
}

// Gives one result per name, in the same order, so callers can match them by index. A bad name
// fails alone and doesn't stop the rest.
std::vector<base::Result<SiteCertificate>> CertificateService::project_certificates(
    const std::vector<std::string>& names)
{
    std::lock_guard guard(lock_);
    // The authority is read and checked once for them all, and only for a name that passes.
    std::optional<base::Result<CaRecord>> ca;
    std::vector<base::Result<SiteCertificate>> results;
    results.reserve(names.size());
    for (const std::string& name : names) {
        if (auto reason = check_project_name(name)) {
            results.emplace_back(base::failed("can't make a certificate for \"" + name + "\": " + *reason));
            continue;
        }
        // The outer optional means "not asked yet", the inner result "asked, perhaps refused". A
        // refusal is kept as well, so the names that follow get the same refusal without another
        // attempt. If no name passes the check, no authority is created.
        if (!ca)
            ca = ensure_ca_locked();
        if (*ca)
            results.push_back(site_certificate_locked(**ca, name, name + ".localhost"));
        else
            results.emplace_back(ca->refusal());
    }
    return results;
}

std::optional<HostRecord> CertificateService::host_record_locked(const std::filesystem::path& json_path)
{
    // Kept while the file is the same version, so that a reload reads only the records that
    // changed; a version that may still change within its clock's step is read every time.
    const std::int64_t now_ns = platform::file_clock_now_ns();
    // The version is taken before the contents are read. If the file is replaced in between, the
    // newer contents are kept under the older version, which won't match at the next lookup, so
    // the file is read again. The clock is read earlier still, so a write after that moment can't
    // pass as settled.
    const std::optional<platform::FileVersion> version = platform::file_version(json_path);
    const std::string key = json_path.filename().native();  // every record is in the sites folder
    if (!version) {
        known_records_.erase(key);
        return std::nullopt;
    }
    if (const auto known = known_records_.find(key); known != known_records_.end() && known->second.version == *version)
        return known->second.record;
    auto json = read_schema_json(json_path);
    if (!json) {
        known_records_.erase(key);
        return std::nullopt;
    }
    HostRecord record{base::text_or_empty(*json, protocol::keys::Ca), base::text_or_empty(*json, protocol::keys::Name),
                      base::int64_member(*json, protocol::keys::NotAfter)};
    if (platform::settled_before(version, now_ns)) {
        // Starting afresh costs only reading the files again; it also keeps records of hosts long
        // gone from piling up.
        if (known_records_.size() >= MaxKnownRecords)
            known_records_.clear();
        known_records_[key] = KnownRecord{*version, record};
    } else {
        known_records_.erase(key);
    }
    return record;
}

base::Result<SiteCertificate> CertificateService::site_certificate_locked(const CaRecord& ca, std::string_view stem,
                                                                          std::string_view host)
{
    // Reuse is decided first, from the record and the two files, so the authority's private key is
    // unsealed only when a certificate must be signed.
    SitePaths paths = site_paths(sites_folder(), stem);
    if (std::optional<HostRecord> record = host_record_locked(paths.json)) {
        if (auto until = reusable_until(paths, *record, stem, ca, now()))
            return SiteCertificate{paths.pem, paths.key, *until, false};
    }

    ZEPH_TRY(auto ca_key, load_ca_key());
    auto ca_json = read_schema_json(ca_json_file());
    // Signing with a key other than the one in the authority's certificate would give a chain that
    // no client can verify. The identifier computed from the unsealed key must therefore equal the
    // one in ca.json; a missing or unreadable ca.json is refused as well.
    if (!ca_json ||
        base::text_or_empty(*ca_json, protocol::keys::KeyId) != hex_encode(key_identifier(ca_key.public_point())))
        return base::failed(
            "the Zephrakon certificate authority's key doesn't match its certificate; remove it with: zeph untrust");

    ZEPH_TRY(auto host_key, make_p256_key());
    ZEPH_TRY(auto serial, certificate_profile::random_serial());
    std::int64_t time = now();

    CertificateRequest request;
    request.serial = std::move(serial);
    request.issuer = build_name(ca.common_name, Organization);
    request.subject = build_name(host, Organization);
    // Validity starts a little in the past, so a client whose clock runs slightly behind doesn't
    // find the certificate not yet valid.
    request.not_before = time - certificate_profile::BackdateSeconds;
    // An authority with 100 days left gives a host certificate of 100 days, not 396. The two ends
    // are then equal, which is what reusable_until looks for.
    request.not_after = std::min(time + HostLifetime, ca.not_after);
    request.subject_key = host_key.public_point();
    request.issuer_key = ca_key.public_point();
    request.dns_names = {std::string(host)};
    ZEPH_TRY(auto der, sign_certificate(request, ca_key));

    // The host key is encoded only after signing has succeeded, so the early returns above leave
    // no encoded key to wipe.
    DerBytes key_der = encode_private_key(host_key);
    std::string key_pem = pem_encode(PrivateKeyLabel, key_der);
    secure_wipe_bytes(key_der);

    nlohmann::json json = {
        {protocol::keys::Ca, ca.fingerprint},
        {protocol::keys::Name, std::string(stem)},
        {protocol::keys::NotAfter, request.not_after},
        {protocol::keys::Schema, 1},
    };
    std::error_code ignored;
    // The old record goes before the new key and certificate are written, and the new one comes
    // last. Once it is gone, a failure halfway leaves no record, and the next call issues anew
    // instead of serving a key and certificate that don't belong together.
    std::filesystem::remove(paths.json, ignored);
    base::Result<void> written = certificate_profile::make_private_folder(sites_folder());
    if (written)
        written = write_sensitive_file(paths.key, key_pem);
    if (written)
        written = write_text_file(paths.pem, pem_encode(CertificateLabel, der) + pem_encode(CertificateLabel, ca.der));
    if (written)
        written = write_text_file(paths.json, json.dump(2) + "\n");
    // Wiped before the result is looked at, so that the failure path clears the key text too.
    secure_wipe_bytes(key_pem);
    if (!written)
        return std::move(written).refusal();
    return SiteCertificate{paths.pem, paths.key, request.not_after, true};
}

base::Result<SiteCertificate> CertificateService::localhost_certificate()
{
    // The underscore keeps these files apart from those of a project named "localhost", whose stem
    // would be the bare word.
    return ensure_site_certificate("_localhost", "localhost");
}

base::Result<SiteCertificate> CertificateService::project_certificate(std::string_view name)
{
    // The name becomes part of file paths and of the host name, and ensure_site_certificate
    // doesn't check it, so the rule is applied here.
    if (auto reason = check_project_name(name))
        return base::failed("can't make a certificate for \"" + std::string(name) + "\": " + *reason);
    return ensure_site_certificate(name, std::string(name) + ".localhost");
}

base::Result<void> CertificateService::remove_site_certificate(std::string_view name)
{
    if (auto reason = check_project_name(name))
        return base::failed("can't remove the certificate for \"" + std::string(name) + "\": " + *reason);
    if (is_phpmyadmin_name(name))
        return base::failed("the certificate for " + std::string(name) +
                            ".localhost is phpMyAdmin's; it isn't removed");
    std::lock_guard guard(lock_);
    SitePaths paths = site_paths(sites_folder(), name);
    std::string error;  // the last file that stayed
    // Goes on after a failure so that as much as possible is removed. Files already missing count
    // as removed, which makes a repeated call succeed. The kept record needs no clearing:
    // host_record_locked drops it when it finds no file.
    for (const auto& file : {paths.pem, paths.key, paths.json}) {
        std::error_code failure;
        std::filesystem::remove(file, failure);
        if (failure && failure != std::errc::no_such_file_or_directory)
            error = "can't remove " + path_to_utf8(file) + ": " + system_error_text(failure);
    }
    if (!error.empty())
        return base::failed(std::move(error));
    return base::succeeded();
}

}  // namespace zephrakon::service

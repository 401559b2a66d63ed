#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result/result.h"
#include "core/trust/root_store.h"
#include "core/trust/trust_cache.h"
#include "platform/fs/folder_identity.h"
#include "service/web/certs/p256_key.h"

// The local certificate authority of one data folder and one TLS certificate per host name. The
// authority is a self-signed P-256 certificate confined by name constraints to localhost names and
// the loopback addresses; its private key is on disk only sealed for the current user. Host
// certificates for localhost and <name>.localhost are issued on demand, valid for 396 days at most
// and never beyond the authority. The service never adds the authority to the user's roots; a
// client does.
namespace zephrakon::service {

// The authority as loaded or just created.
struct CaRecord {
    std::filesystem::path path;     // its ca.pem
    std::vector<std::uint8_t> der;  // the certificate in DER
    std::string fingerprint;        // lower-case hex SHA-256 of der
    std::string common_name;        // "Zephrakon local CA " and 8 hex digits
    std::int64_t not_after = 0;     // end of validity, seconds since 1970
};

// One host's certificate files.
struct SiteCertificate {
    std::filesystem::path pem_path;  // the chain: host certificate, then the authority's
    std::filesystem::path key_path;  // the host's PKCS#8 private key
    std::int64_t not_after = 0;      // end of the host certificate's validity
    bool issued = false;             // true when this call wrote new files
};

// What a host's record (<stem>.json beside its files) says about them.
struct HostRecord {
    std::string ca;    // the issuing authority's fingerprint
    std::string name;  // the stem it was issued under
    std::optional<std::int64_t> not_after;
};

// Made by the service's start-up when the data folder is known. Lock order: the web service's lock
// before this one; the operations that create or remove files take it themselves.
class CertificateService {
public:
    using Clock = std::function<std::int64_t()>;

    // No files are touched. An empty clock means the system clock in whole seconds.
    explicit CertificateService(const std::filesystem::path& data_folder, Clock clock = {});

    [[nodiscard]] std::int64_t now() const;
    [[nodiscard]] const std::filesystem::path& certs_folder() const { return certs_folder_; }

    // The authority when it is sound; none when there is none; refused with "the Zephrakon
    // certificate authority in <certs folder> is damaged" when its files exist but fail a check.
    // Reads only; safe without the lock.
    [[nodiscard]] base::Result<std::optional<CaRecord>> load_ca() const;

    // The valid authority, created when there is none. A damaged or expired one is never replaced
    // here: its message ends with "; replace it with: zeph untrust, then zeph trust".
    [[nodiscard]] base::Result<CaRecord> ensure_ca();
    // The same with the lock already held by the caller.
    [[nodiscard]] base::Result<CaRecord> ensure_ca_locked();

    // Writes ca.crt, a copy of ca.pem for viewing, unless it is already the same; its path.
    [[nodiscard]] base::Result<std::filesystem::path> write_ca_crt() const;

    // The host's certificate files under `stem`, reused while sound and issued anew otherwise;
    // creates the authority when there is none. Holds the lock for the whole call.
    [[nodiscard]] base::Result<SiteCertificate> ensure_site_certificate(std::string_view stem, std::string_view host);
    [[nodiscard]] base::Result<SiteCertificate> localhost_certificate();
    // For <name>.localhost; the name must pass the project name rule ("phpmyadmin" included).
    [[nodiscard]] base::Result<SiteCertificate> project_certificate(std::string_view name);
    // project_certificate for each name, in order, with the authority read once for them all.
    [[nodiscard]] std::vector<base::Result<SiteCertificate>> project_certificates(
        const std::vector<std::string>& names);

    // Removes the host's three files; succeeds when all are gone. Refuses bad names and phpMyAdmin's.
    [[nodiscard]] base::Result<void> remove_site_certificate(std::string_view name);
    // Removes the whole certs folder; succeeds when it is gone. The user's roots are not touched.
    [[nodiscard]] base::Result<void> remove_ca_files();

    // Whether the authority's certificate is among the user's trusted roots, answered again only
    // when the user's certificate database has changed since the last question.
    [[nodiscard]] core::TrustState ca_is_trusted(std::span<const std::uint8_t> der);

private:
    [[nodiscard]] base::Result<CaRecord> create_ca();
    [[nodiscard]] base::Result<P256Key> load_ca_key() const;
    // ensure_site_certificate's work once the lock is held and the authority is known.
    [[nodiscard]] base::Result<SiteCertificate> site_certificate_locked(const CaRecord& ca, std::string_view stem,
                                                                        std::string_view host);
    // The host record at the path (in the sites folder), as read now; none when it is missing or
    // unreadable.
    [[nodiscard]] std::optional<HostRecord> host_record_locked(const std::filesystem::path& json_path);
    [[nodiscard]] std::filesystem::path sites_folder() const { return certs_folder_ / "sites"; }
    // The authority's files: its record (what makes it one), its certificate, and its protected key.
    [[nodiscard]] std::filesystem::path ca_json_file() const { return certs_folder_ / "ca.json"; }
    [[nodiscard]] std::filesystem::path ca_pem_file() const { return certs_folder_ / "ca.pem"; }
    [[nodiscard]] std::filesystem::path ca_key_file() const { return certs_folder_ / "ca.key"; }

    std::filesystem::path certs_folder_;  // <data folder>/certs, fixed at construction
    Clock clock_;                         // the time source; empty: the system clock
    std::mutex lock_;                     // guards every operation that creates or removes files
    core::TrustCache trust_cache_;        // keeps the last answer about the user's roots
    struct KnownRecord {
        platform::FileVersion version;
        HostRecord record;
    };
    std::map<std::string, KnownRecord> known_records_;  // by the record's file name; guarded by lock_
};

}  // namespace zephrakon::service

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result/result.h"

// NSS certificate databases in the shared sql format (a folder holding cert9.db), such as
// sql:$HOME/.pki/nssdb, which Chromium reads, and each Firefox profile's own. Driven through
// certutil (Debian's libnss3-tools); each call runs certutil afresh and keeps nothing. The sql
// format takes a second writer while a browser holds the database open. Failures are refused with
// certutil's own last line, or "certutil isn't installed; install it with: sudo apt install
// libnss3-tools".
namespace zephrakon::platform {

// Whether the folder holds a database (a cert9.db file).
[[nodiscard]] bool nss_database_exists(const std::filesystem::path& folder);

// Whether this user may change the database: its folder and its cert9.db are writable.
[[nodiscard]] bool nss_database_writable(const std::filesystem::path& folder);

// A text that changes whenever the database file (cert9.db) changes: its folder, identity, size,
// and its modification and change times in nanoseconds. No value when there is no database.
[[nodiscard]] std::optional<std::string> nss_database_stamp(const std::filesystem::path& folder);

// found: this exact certificate (byte for byte, under any nickname) is there as an authority for
// TLS servers; untrusted: it is there without that trust. A missing database is `absent`; one that
// can't be read is refused.
enum class NssLookup { found, untrusted, absent };

[[nodiscard]] base::Result<NssLookup> nss_contains(const std::filesystem::path& folder,
                                                   std::span<const std::uint8_t> der);

// Makes the certificate a trusted authority for TLS servers (trust "C,,"): added under `nickname`,
// creating an empty database (no password) first when there is none; one that is there without
// that trust keeps its nickname and gets the trust.
[[nodiscard]] base::Result<void> nss_add(const std::filesystem::path& folder, std::span<const std::uint8_t> der,
                                         std::string_view nickname);

// Removes exactly this certificate; other certificates that share its nickname are kept. Succeeds
// when it is gone, also when it was never there.
[[nodiscard]] base::Result<void> nss_remove(const std::filesystem::path& folder, std::span<const std::uint8_t> der);

// The nicknames in the database, each once; empty when there is no database.
[[nodiscard]] base::Result<std::vector<std::string>> nss_nicknames(const std::filesystem::path& folder);

}  // namespace zephrakon::platform

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The user's NSS certificate database, sql:$HOME/.pki/nssdb, which Chromium and other NSS programs
// read as the user's trusted roots. Driven through certutil (Debian's libnss3-tools); each call
// runs certutil afresh and keeps nothing. Failures fill `error` with certutil's own last line, or
// "certutil isn't installed; install it with: sudo apt install libnss3-tools".
namespace zephrakon::platform {

// The database folder; no value when HOME is not an absolute path.
[[nodiscard]] std::optional<std::filesystem::path> nss_database_folder();

// A text that changes whenever the database file (cert9.db) changes: its identity, size, and its
// modification and change times in nanoseconds. No value when there is no database.
[[nodiscard]] std::optional<std::string> nss_database_stamp();

enum class NssLookup { found, absent, failed };

// Whether this exact certificate (byte for byte) is in the database, under any nickname. A missing
// database is `absent`.
[[nodiscard]] NssLookup nss_contains(std::span<const std::uint8_t> der, std::string& error);

// Adds the certificate as a trusted authority for TLS servers (trust "C,,") under `nickname`,
// creating an empty database (no password) first when there is none.
[[nodiscard]] bool nss_add(std::span<const std::uint8_t> der, std::string_view nickname, std::string& error);

// Removes exactly this certificate; other certificates that share its nickname are kept. True when
// it is gone, also when it was never there.
[[nodiscard]] bool nss_remove(std::span<const std::uint8_t> der, std::string& error);

}  // namespace zephrakon::platform

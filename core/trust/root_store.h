#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result/result.h"
#include "core/trust/browser_databases.h"

// The local certificate authority in the user's trusted roots, shared by the command-line tool and
// the window program (which add and remove it) and the service (which checks, and brings it to a
// browser that came after the trust). On Linux the roots are the NSS databases of the user's
// browsers (core/browser_databases.h); there is no confirmation prompt, so no refusal here is the
// user's no (user_said_no), but callers keep handling it.
namespace zephrakon::core {

// Where an add got to: the databases that hold the authority afterwards, and one line per
// database that couldn't take it: its database_label, ": " and the reason.
struct TrustReport {
    std::vector<BrowserDatabase> reached;
    std::vector<std::string> failures;
};

enum class TrustState { trusted, not_trusted, unsupported };

// "yes", "no" or "unsupported", as requests report the state.
[[nodiscard]] std::string_view trust_state_text(TrustState state);

// True only when the certificate is this system's own authority: a critical Name Constraints
// extension and an extended key usage extension that lists server authentication and nothing else.
[[nodiscard]] bool is_local_ca(std::span<const std::uint8_t> der);

// `step` + " failed (" + the reason + ")".
[[nodiscard]] std::string cert_error_text(std::string_view step, std::string_view reason);

// `trusted` when this exact certificate stands as an authority for TLS servers in at least one of
// the user's databases and in every other one this user can change and read (a database that
// can't take it, such as a read-only profile, doesn't turn HTTPS off for all the other browsers);
// `not_trusted` otherwise, also when the bytes are no certificate. Never `unsupported` on Linux.
[[nodiscard]] TrustState ca_is_trusted(std::span<const std::uint8_t> der);
// The same over the given databases.
[[nodiscard]] TrustState ca_is_trusted(std::span<const std::uint8_t> der,
                                       const std::vector<BrowserDatabase>& databases);

// Adds the certificate to every one of the user's databases as an authority for TLS servers; one
// that is already there stays as it is. Refuses anything but the local authority with "this isn't
// a Zephrakon certificate authority limited to localhost, so it won't be added". True when at least
// one database holds it afterwards (the report names the others); when none does, the refusal is
// cert_error_text of "opening your certificate store" or "adding the certificate" with the first
// database's reason.
[[nodiscard]] base::Result<TrustReport> trust_ca(std::span<const std::uint8_t> der);

// Brings the authority into each of `targets` that lacks it, when it is trusted in at least one of
// the user's databases: a browser installed or a profile made after the trust gets it without being
// asked again. What can't be added is left for the user's next zeph trust to name.
void extend_trust(std::span<const std::uint8_t> der, const std::vector<BrowserDatabase>& targets);

// Removes exactly this certificate from every one of the user's databases; succeeds when none holds
// it afterwards. A database that fails is named and the others are still cleared: cert_error_text of
// "opening your certificate store" or "removing the certificate" with each failure's
// database_label and reason, joined by "; ".
[[nodiscard]] base::Result<void> untrust_ca(std::span<const std::uint8_t> der);

// Whether a refusal of trust_ca or untrust_ca is the user's answer to a confirmation (its cause
// std::errc::operation_canceled) rather than a failure.
[[nodiscard]] bool user_said_no(const base::Refusal& refusal);

// A nickname of this system's authority ("Zephrakon local CA" and what follows) in one database.
struct AuthorityNickname {
    std::filesystem::path folder;
    std::string nickname;
};

// Every such nickname in the user's databases, for the command that removes one by hand.
[[nodiscard]] std::vector<AuthorityNickname> local_ca_nicknames();

}  // namespace zephrakon::core

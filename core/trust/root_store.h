#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The local certificate authority in the user's trusted roots, shared by the command-line tool and
// the window program (which add and remove it) and the service (which only checks). On Linux the
// roots are the user's NSS database, which Chromium reads; there is no confirmation prompt, so
// `said_no` is never set here, but callers keep handling it.
namespace zephrakon::core {

enum class TrustState { trusted, not_trusted, unsupported };

// "yes", "no" or "unsupported", as requests report the state.
[[nodiscard]] std::string_view trust_state_text(TrustState state);

// True only when the certificate is this system's own authority: a critical Name Constraints
// extension and an extended key usage extension that lists server authentication and nothing else.
[[nodiscard]] bool is_local_ca(std::span<const std::uint8_t> der);

// `step` + " failed (" + the reason + ")".
[[nodiscard]] std::string cert_error_text(std::string_view step, std::string_view reason);

// `trusted` when this exact certificate is among the user's roots; `not_trusted` otherwise, also
// when the bytes are no certificate or the store can't be read. Never `unsupported` on Linux.
[[nodiscard]] TrustState ca_is_trusted(std::span<const std::uint8_t> der);

// Adds the certificate to the user's roots as an authority for TLS servers; one that is already
// there stays as it is. Refuses anything but the local authority with "this isn't a Zephrakon
// certificate authority limited to localhost, so it won't be added"; store failures are
// cert_error_text of "opening your certificate store" or "adding the certificate".
[[nodiscard]] bool trust_ca(std::span<const std::uint8_t> der, bool& said_no, std::string& error);

// Removes exactly this certificate from the user's roots; true when it was not there. Failures are
// cert_error_text of "opening your certificate store" or "removing the certificate".
[[nodiscard]] bool untrust_ca(std::span<const std::uint8_t> der, bool& said_no, std::string& error);

}  // namespace zephrakon::core

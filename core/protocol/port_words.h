#pragma once

#include <string_view>

// The words of the web settings replies that say why an asked port can't be served on.
namespace zephrakon::core::protocol::words {

// A "taken" entry's "reason": nothing this user can see holds the port, but only programs with the
// privilege to bind ports this low may use it.
inline constexpr std::string_view PortPrivileged = "privileged";

}  // namespace zephrakon::core::protocol::words

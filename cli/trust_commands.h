#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/command_line.h"

// zeph trust and zeph untrust: the service's local certificate authority put into, or taken out
// of, the NSS certificate databases of this user's browsers (Chromium's and each Firefox profile's).
namespace zephrakon::cli {

// The "der" member of a certs answer's "ca" object, decoded from Base64; none when it is missing
// or not Base64.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> cert_der_from_reply(const nlohmann::json& ca);

// The closing lines of a successful trust, from the "nginx" object of the web state that the
// reload answered; a value that is no object counts as one without members.
void print_trusted(const nlohmann::json& nginx, Console& console);

// zeph trust: 0 trusted (now or already), 1 otherwise.
[[nodiscard]] int trust_command(const CommandLine& line, Console& console);
// zeph untrust: 0 removed, 1 otherwise.
[[nodiscard]] int untrust_command(const CommandLine& line, Console& console);

}  // namespace zephrakon::cli

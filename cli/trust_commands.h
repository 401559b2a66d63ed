#pragma once

#include "cli/command_line.h"
#include "client/web_state.h"

// zeph trust and zeph untrust: the service's local certificate authority put into, or taken out
// of, the NSS certificate databases of this user's browsers (Chromium's and each Firefox profile's).
namespace zephrakon::cli {

// The closing lines of a successful trust, from nginx's state as the reload answered it.
void print_trusted(const client::NginxState& nginx, Console& console);

// zeph trust: 0 trusted (now or already), 1 otherwise.
[[nodiscard]] int trust_command(const CommandLine& line, Console& console);
// zeph untrust: 0 removed, 1 otherwise.
[[nodiscard]] int untrust_command(const CommandLine& line, Console& console);

}  // namespace zephrakon::cli

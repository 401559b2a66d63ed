#pragma once

#include <string>
#include <string_view>
#include <vector>

// Where the user's own Apache lines may proxy to: only this computer, and only to an address
// written out in the line, so that no request can choose where it goes. Pure; safe on any thread.
namespace zephrakon::core {

// Every "scheme://" address in a directive's rest of line names 127.0.0.1, ::1 or localhost with
// an authority written out (no variable, escape or credentials); "balancer://" names a group,
// whose members are checked on their own lines.
[[nodiscard]] bool proxies_only_here(std::string_view text);

// One address, as a rewrite target or a proxy handler's: "scheme://host[:port]" and what follows,
// perhaps after a "unix:<socket>|" prefix, with the scheme and authority written out and naming
// this computer (or a balancer group).
[[nodiscard]] bool literal_loopback_target(std::string_view target);

// A handler (SetHandler's, AddHandler's, a rewrite's H flag) that proxies anywhere but to a
// literal loopback address: any handler naming "proxy" other than "proxy:" and such an address.
[[nodiscard]] bool handler_proxies_away(std::string_view handler);

// The arguments of a RewriteRule's rest of line as mod_rewrite splits them: at most three (pattern,
// substitution, flags), each without its quotes; text after the third is ignored, as Apache does.
[[nodiscard]] std::vector<std::string> rewrite_arguments(std::string_view rest);

// Whether a RewriteRule proxies (the P flag, a proxy handler) to anything but a literal loopback
// address. The flags count in any spelling Apache takes: quoted, with blanks, as "proxy=...".
[[nodiscard]] bool rewrite_proxies_away(std::string_view rest);

}  // namespace zephrakon::core

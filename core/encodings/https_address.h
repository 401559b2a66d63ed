#pragma once

#include <string_view>

// The one check of an https address that the service writes into commands and the window opens:
// the runtime list's download and release-notes addresses. Pure; any thread.
namespace zephrakon::core {

// An https address whose host is plain lower-case letters, digits, '-' and '.', with an optional
// port 1..65535 and a path of visible ASCII that can't break out of a quoted text.
[[nodiscard]] bool is_plain_https_url(std::string_view text);

}  // namespace zephrakon::core

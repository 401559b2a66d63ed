#pragma once

#include <string>
#include <string_view>

namespace zephrakon::core {

// A text read from a backup or a tool's output made safe to show on one line: tabs and line
// breaks become spaces; control characters, invisible format characters (bidi overrides,
// zero-width marks, byte order marks) and bytes that aren't well-formed UTF-8 are dropped. Never
// longer than the input.
[[nodiscard]] std::string display_text(std::string_view text);

}  // namespace zephrakon::core

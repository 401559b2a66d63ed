#pragma once

#include <string_view>

// How deep a JSON text may nest before anything reads it: copying, comparing, writing and
// destroying a parsed value recurse once per level, so a deeper text would overflow the stack.
namespace zephrakon::core {

// The deepest nesting of arrays and objects a config.json may have, and every other JSON text
// that arrives from outside; deeper texts are not valid.
inline constexpr int MaxConfigDepth = 128;

// True when no array or object in the text lies more than MaxConfigDepth levels deep (the
// outermost one is level 1). Brackets inside strings don't count; a text that isn't JSON may pass,
// for the parser to refuse. One pass, no recursion.
[[nodiscard]] bool json_depth_allowed(std::string_view text);

}  // namespace zephrakon::core

#pragma once

#include <string>
#include <string_view>

// Direction marks for left-to-right runs inside right-to-left sentences, and texts without them
// for screen readers. The window program and the setup library draw the same texts. Stateless;
// any thread.
namespace zephrakon::core {

// U+202A LEFT-TO-RIGHT EMBEDDING, U+202B RIGHT-TO-LEFT EMBEDDING, U+202C POP DIRECTIONAL FORMATTING.
inline constexpr std::string_view LeftToRightEmbedding = "\u202A";
inline constexpr std::string_view RightToLeftEmbedding = "\u202B";
inline constexpr std::string_view PopDirection = "\u202C";

// U+202A, the text, U+202C: for paths, addresses, versions, ports and commands.
[[nodiscard]] std::string force_ltr(std::string_view text);

// U+2066 LEFT-TO-RIGHT ISOLATE, the text, U+2069 POP DIRECTIONAL ISOLATE: for left-to-right items
// that follow each other in a right-to-left sentence with only a separator between them
// ("40 MB · /home/you"), where embeddings would join into one run read in the wrong order.
[[nodiscard]] std::string isolate_ltr(std::string_view text);

// The text wrapped in U+202B or U+202A, chosen by its first strong character (left to right when
// there is none or the walk meets a byte it doesn't decode), and closed with U+202C. For texts
// whose direction isn't known in advance: service messages, project and file names.
[[nodiscard]] std::string isolate_direction(std::string_view text);

// The text without Unicode direction controls: U+061C ARABIC LETTER MARK, U+200E, U+200F,
// U+202A to U+202E and U+2066 to U+2069, each dropped only as a complete UTF-8 sequence. Painted
// texts keep them; names, values and announcements must not, or screen readers spell them out.
[[nodiscard]] std::string strip_bidi_controls(std::string_view text);

}  // namespace zephrakon::core

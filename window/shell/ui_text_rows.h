#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The built-in table of every text the window program shows, in English, Arabic and Central
// Kurdish. Constant, part of the program image; any thread.
namespace zephrakon::window {

// Every id is below UiTextCount; the ids below FirstSpareId all have rows. Ids are never given
// to another text: a row nobody uses goes with its name, and one below FirstSpareId brings
// FirstSpareId down to its id.
inline constexpr std::size_t UiTextCount = 1350;
inline constexpr std::size_t FirstSpareId = 540;

// One text in three languages, UTF-8. Each view ends before a terminating zero byte. The
// right-to-left columns hold every Latin run already wrapped in U+202A ... U+202C, or in the
// isolates U+2066 ... U+2069 where two runs have only neutral characters between them (the three
// rows that open the licences text excepted, since that text goes to a plain file); English holds
// no direction marks.
struct UiTextRow {
    std::uint64_t id;  // equal to the row's position
    std::string_view english;
    std::string_view arabic;
    std::string_view central_kurdish;
};

// The whole table in id order; never copied, changed or freed.
[[nodiscard]] std::span<const UiTextRow> ui_text_rows();

// The row of `id`; null for an id without a row.
[[nodiscard]] const UiTextRow* ui_text_row(std::size_t id);

}  // namespace zephrakon::window

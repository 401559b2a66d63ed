#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/php_series_card.h"
#include "window/projects/project_info.h"
#include "window/projects/runtime_info.h"

// What the PHP tab knows of a PHP series (its card, as client/ reads php.get): the order its
// extension menu lists them in, the series a project's tab shows, and the hint for a setting name
// the series doesn't know. Pure functions.
namespace zephrakon::window {

using PhpExtensionRow = client::PhpCardExtension;
using PhpCard = client::PhpSeriesCard;

// The extension menu's rows: those on in the card (card order), then the optional ones of the
// table (table order), then the rest by name.
[[nodiscard]] std::vector<PhpExtensionRow> php_extension_rows(const PhpCard& card);

// The series of the project's PHP version, else of the one its file wants, else the newest
// installed series; none without any.
[[nodiscard]] std::optional<std::string> project_php_series(const window::ProjectInfo& project,
                                                            const window::RuntimeInfo& installed);

// The distance of two names in single-byte edits and swaps of neighbouring bytes, A to Z in any
// case; at most limit + 1, which comes at once when the lengths differ by more than the limit.
[[nodiscard]] std::size_t edit_distance(std::string_view name, std::string_view candidate, std::size_t limit);

// A name the series doesn't know: the closest known one (edit distance at most 2, any case, ties
// to the smaller) or an empty suggestion (also for names under 4 bytes); none for an empty name,
// an empty list or a known name (case counts).
[[nodiscard]] std::optional<std::string> suggest_name(const std::vector<std::string>& known, std::string_view name);

}  // namespace zephrakon::window

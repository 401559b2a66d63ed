#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "window/panel/php_card.h"
#include "window/projects/project_info.h"

// A project's own PHP changes as the PHP tab edits them: which extensions it switches on or off
// and which php.ini values it sets, and the lines the tab shows for them. Pure functions.
namespace zephrakon::window {

using PhpEdits = client::ProjectPhpSettings;

// The project file's wishes: "name" on, "-name" off (a later text wins), "-" alone ignored; the
// php.ini values as they are.
[[nodiscard]] PhpEdits new_php_edits(const window::ProjectInfo& project);

// Without spaces and tabs at either end.
[[nodiscard]] std::string trim_blanks(std::string_view text);

// A trimmed non-empty value is stored, an empty one removes the name.
void set_ini_edit(PhpEdits& edits, const std::string& name, std::string_view text);

// "name = value" split at its first "=", both trimmed; none without "=" or with an empty name.
[[nodiscard]] std::optional<std::pair<std::string, std::string>> split_ini_line(std::string_view text);

// The edit's state when it holds the name, else the card's; false without either.
[[nodiscard]] bool edited_extension_on(const PhpCard* card, const PhpEdits& edits, const std::string& name);

// Flips the extension; the edit goes when the new state is the card's (off for a name the card
// doesn't list).
void toggle_extension_edit(const PhpCard* card, PhpEdits& edits, const std::string& name);

// The chips: the edited extensions that are on, then those that are off, each in name order.
[[nodiscard]] std::vector<std::pair<std::string, bool>> php_extension_order(const PhpEdits& edits);

// The fixed php.ini lines, in order; display_errors is chosen from a menu, the rest are typed.
[[nodiscard]] const std::vector<std::string>& php_ini_choice_table();
inline constexpr std::string_view ChosenIniLine = "display_errors";

// The tab's lines: the fixed ones, then each other saved setting in name order, then the empty
// name of the "name = value" line.
[[nodiscard]] std::vector<std::string> php_line_names(const PhpEdits& saved);

// The longest name with which `message` begins, followed by ":" or a blank; empty when none.
[[nodiscard]] std::string problem_setting_key(std::string_view message, const std::vector<std::string>& names);

}  // namespace zephrakon::window

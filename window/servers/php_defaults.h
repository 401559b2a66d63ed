#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "window/panel/php_card.h"
#include "window/projects/runtime_info.h"
#include "window/shell/ui_language.h"

// The PHP page's pending changes to a series' defaults, laid over the card that php.get gave:
// what each extension and php.ini line shows, how an edit comes and goes, the note on when saved
// changes apply and the series the version menu offers.
// Pure functions; UI thread by use.
namespace zephrakon::window {

using PhpDefaultsEdits = client::PhpSeriesChange;

// One of the page's php.ini lines; a line with choices is picked from a menu, the others typed.
struct PhpIniLine {
    std::string name;
    std::vector<std::string> choices;
    friend bool operator==(const PhpIniLine&, const PhpIniLine&) = default;
};

// The page's lines: memory_limit, upload_max_filesize, post_max_size, max_execution_time,
// max_input_vars, date.timezone, then display_errors and error_reporting with their choices.
[[nodiscard]] const std::vector<PhpIniLine>& php_ini_values();

// The lines the page shows for the card: the fixed ones, then each other setting saved for the
// series, by name, typed (a name `zeph php` took that the series may not know).
[[nodiscard]] std::vector<PhpIniLine> page_ini_lines(const PhpCard* card);

// The card's value of the setting; empty when it has none.
[[nodiscard]] std::string card_ini_value(const PhpCard& card, const std::string& name);

// The pending state when there is one, else the card's; false for a name the card doesn't list.
[[nodiscard]] bool extension_edit_state(const PhpCard& card, const PhpDefaultsEdits& edits, const std::string& name);
// How many of the card's extensions are to be on.
[[nodiscard]] std::size_t count_extensions_on(const PhpCard& card, const PhpDefaultsEdits& edits);
// Flips the extension; an edit that brings a listed one back to the card's state goes.
void toggle_defaults_extension(const PhpCard& card, PhpDefaultsEdits& edits, const std::string& name);

// A pending value counts as changed, a pending reset doesn't; else the card's changed map says.
[[nodiscard]] bool edited_flag(const PhpCard& card, const PhpDefaultsEdits& edits, const std::string& name);
// The value to show: the pending one, empty for a pending reset, else the card's.
[[nodiscard]] std::string edited_ini_value(const PhpCard& card, const PhpDefaultsEdits& edits, const std::string& name);
// Back to the default: a pending reset for a setting the user changed, else no edit.
void reset_ini_edit(const PhpCard& card, PhpDefaultsEdits& edits, const std::string& name);
// Keeps an edit line's text (trimmed): the card's own value drops the edit; an empty text resets
// a changed setting and drops the edit of another.
void set_page_ini_edit(const PhpCard& card, PhpDefaultsEdits& edits, const std::string& name, std::string_view text);

// The note beside Save: who restarts when the changes are saved.
[[nodiscard]] std::string php_apply_note(const PhpCard& card, UiLanguage language);

struct SeriesVersion {
    std::string series;   // 8.3
    std::string version;  // the newest installed build of it, 8.3.14
    friend bool operator==(const SeriesVersion&, const SeriesVersion&) = default;
};

// Each installed series of the runtime once, newest first, with its newest build; versions
// without a series of two parts are left out.
[[nodiscard]] std::vector<SeriesVersion> installed_series_versions(const RuntimeInfo& installed,
                                                                   std::string_view runtime);

// True when the search text, without blanks around it, is empty or part of the name (A to Z in
// any case).
[[nodiscard]] bool matches_search(std::string_view name, std::string_view search);

}  // namespace zephrakon::window

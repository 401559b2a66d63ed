/*
 * Answers what the PHP page shows and sends by laying pending edits over the card. The readers
 * look in the edits first and fall back to the card; the writers compare with the card and drop an
 * edit that would change nothing, so empty edits mean there is nothing to save. A php.ini edit has
 * two forms: a value to set, or an empty optional that asks for a reset. The rest works out the
 * restart note, the installed series and the search match. Nothing here keeps state beyond one
 * constant list.
 */
#include "window/servers/php_defaults.h"

#include <algorithm>
#include <array>

#include "window/panel/php_edits.h"
#include "window/projects/missing_runtimes.h"
#include "window/projects/version_order.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

namespace {

// Maps only A to Z, without asking the locale, so the bytes of a UTF-8 letter pass through
// unchanged.
char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}

// The pointer leads into the card's own vector, so it holds only until that vector changes; null
// for a name the card doesn't list.
const PhpExtensionRow* find_extension(const PhpCard& card, const std::string& name)
{
    auto found = std::find_if(card.extensions.begin(), card.extensions.end(),
                              [&](const PhpExtensionRow& row) { return row.name == name; });
    return found == card.extensions.end() ? nullptr : &*found;
}

}  // namespace

const std::vector<PhpIniLine>& php_ini_values()
{
    static const std::vector<PhpIniLine> lines = {
        {"memory_limit", {}},
        {"upload_max_filesize", {}},
        {"post_max_size", {}},
        {"max_execution_time", {}},
        {"max_input_vars", {}},
        {"date.timezone", {}},
        {"display_errors", {"On", "Off"}},
        {"error_reporting", {"E_ALL", "E_ALL & ~E_DEPRECATED", "E_ALL & ~E_NOTICE & ~E_DEPRECATED"}},
    };
    return lines;
}

std::vector<PhpIniLine> page_ini_lines(const PhpCard* card)
{
    // A copy, since the reference leads to the list all callers share and the loop below appends
    // to it.
    auto lines = php_ini_values();
    if (card == nullptr)
        return lines;
    // Only names not yet in the list are added: a changed memory_limit keeps its fixed place,
    // while a changed name outside the fixed ones lands after error_reporting as a typed line
    // without choices.
    for (const auto& [name, value] : card->changed) {
        if (std::none_of(lines.begin(), lines.end(), [&](const PhpIniLine& line) { return line.name == name; }))
            lines.push_back({name, {}});
    }
    return lines;
}

std::string card_ini_value(const PhpCard& card, const std::string& name)
{
    auto found = card.ini.find(name);
    return found == card.ini.end() ? std::string() : found->second;
}

bool extension_edit_state(const PhpCard& card, const PhpDefaultsEdits& edits, const std::string& name)
{
    if (auto edit = edits.extensions.find(name); edit != edits.extensions.end())
        return edit->second;
    const auto* row = find_extension(card, name);
    return row != nullptr && row->on;
}

std::size_t count_extensions_on(const PhpCard& card, const PhpDefaultsEdits& edits)
{
    return static_cast<std::size_t>(std::count_if(card.extensions.begin(), card.extensions.end(), [&](const auto& row) {
        return extension_edit_state(card, edits, row.name);
    }));
}

// With the card's row on, the first call stores false and the second erases that entry, which
// leaves no edit. A name the card doesn't list has no state to return to, so its entry stays and
// flips between true and false.
void toggle_defaults_extension(const PhpCard& card, PhpDefaultsEdits& edits, const std::string& name)
{
    bool wanted = !extension_edit_state(card, edits, name);
    const auto* row = find_extension(card, name);
    if (row != nullptr && row->on == wanted)
        edits.extensions.erase(name);
    else
        edits.extensions[name] = wanted;
}

bool edited_flag(const PhpCard& card, const PhpDefaultsEdits& edits, const std::string& name)
{
    // The entry's presence decides, not its value: an empty optional is a pending reset and must
    // not fall through to the card, which may still list the setting as changed.
    if (auto edit = edits.ini.find(name); edit != edits.ini.end())
        return edit->second.has_value();
    return card.changed.contains(name);
}

std::string edited_ini_value(const PhpCard& card, const PhpDefaultsEdits& edits, const std::string& name)
{
    if (auto edit = edits.ini.find(name); edit != edits.ini.end())
        return edit->second.value_or("");
    return card_ini_value(card, name);
}

// Only a setting in the card's changed map has something to undo, so only that one needs an entry
// to send. For others, dropping the edit already brings back the card's value.
void reset_ini_edit(const PhpCard& card, PhpDefaultsEdits& edits, const std::string& name)
{
    if (card.changed.contains(name))
        edits.ini[name] = std::nullopt;
    else
        edits.ini.erase(name);
}

void set_page_ini_edit(const PhpCard& card, PhpDefaultsEdits& edits, const std::string& name, std::string_view text)
{
    auto value = trim_blanks(text);
    // The comparison comes before the test for empty text. With a changed card value of 256M, "
    // 512M " is stored as 512M, an empty text becomes a reset, and typing 256M again removes
    // either edit.
    if (value == card_ini_value(card, name))
        edits.ini.erase(name);
    else if (!value.empty())
        edits.ini[name] = value;
    else
        reset_ini_edit(card, edits, name);
}

std::string php_apply_note(const PhpCard& card, UiLanguage language)
{
    // The name "_shared" in used_by stands for the shared sites, so it is left out of the project
    // count and looked for on its own. A card used by two projects and "_shared" gives projects 2
    // and shared true.
    auto projects = static_cast<std::size_t>(
        std::count_if(card.used_by.begin(), card.used_by.end(), [](const auto& name) { return name != "_shared"; }));
    bool shared = std::find(card.used_by.begin(), card.used_by.end(), "_shared") != card.used_by.end();
    if (projects == 0 && !shared)
        return ui_text_format(language, UiTextId::php_applies_nothing_uses, {card.series});
    std::string users;
    if (projects == 1)
        users = ui_text(language, UiTextId::n1_project);
    else if (projects > 1)
        users = ui_text_format(language, UiTextId::runtimes_projects, {std::to_string(projects)});
    auto fill = [&](UiTextId id, std::string_view argument) {
        std::array<std::string_view, 1> arguments{argument};
        return fill_template(ui_text(language, id), ArgumentMarks::none, arguments);
    };
    // The project phrase built so far becomes the argument of the shared sites' text, and the
    // result the argument of the final note. With no project, the shared sites have a text of
    // their own.
    if (shared)
        users = users.empty() ? std::string(ui_text(language, UiTextId::php_shared_sites_alone))
                              : fill(UiTextId::php_shared_sites, users);
    return fill(UiTextId::applies_when_saved_php_restarts, users);
}

std::vector<SeriesVersion> installed_series_versions(const RuntimeInfo& installed, std::string_view runtime)
{
    std::vector<SeriesVersion> out;
    auto versions = installed.find(std::string(runtime));
    if (versions == installed.end())
        return out;
    auto ordered = versions->second;
    // Newest first is what makes the loop below right: the first build met of a series is its
    // newest. 8.2.20, 8.3.9 and 8.3.14 sort to 8.3.14, 8.3.9, 8.2.20 and give 8.3 with 8.3.14,
    // then 8.2 with 8.2.20.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const std::string& a, const std::string& b) { return version_newer(a, b); });
    for (const auto& version : ordered) {
        auto series = version_series(runtime, version);
        if (series.find('.') == std::string::npos)
            continue;
        if (std::none_of(out.begin(), out.end(), [&](const auto& known) { return known.series == series; }))
            out.push_back({series, version});
    }
    return out;
}

// Both sides are lowered before the substring test, so " CURL " finds "curl"; a search of blanks
// alone matches every name.
bool matches_search(std::string_view name, std::string_view search)
{
    auto wanted = trim_blanks(search);
    return wanted.empty() || lowered(name).find(lowered(wanted)) != std::string::npos;
}

}  // namespace zephrakon::window

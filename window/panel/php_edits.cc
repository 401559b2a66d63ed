/*
 * Turns the project file's PHP wishes into an editable set of changes and derives from that set
 * what the tab lists. new_php_edits() builds the set; set_ini_edit() and toggle_extension_edit()
 * then change it in place. The card is only read, as the fallback for an extension without an edit
 * of its own. A missing entry means "as the series has it", so going back to the default erases an
 * entry instead of storing one.
 */
#include "window/panel/php_edits.h"

#include <algorithm>

namespace zephrakon::window {

PhpEdits new_php_edits(const window::ProjectInfo& project)
{
    PhpEdits edits;
    if (!project.wants)
        return edits;
    // Texts are taken in file order: "-gd" followed by "gd" ends as gd on. A lone "-" would leave
    // an empty name.
    for (const auto& text : project.wants->extensions) {
        if (text.empty() || text == "-")
            continue;
        if (text.front() == '-')
            edits.extensions[text.substr(1)] = false;
        else
            edits.extensions[text] = true;
    }
    edits.ini = project.wants->php_ini;
    return edits;
}

std::string trim_blanks(std::string_view text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

void set_ini_edit(PhpEdits& edits, const std::string& name, std::string_view text)
{
    auto value = trim_blanks(text);
    if (value.empty())
        edits.ini.erase(name);
    else
        edits.ini[name] = std::move(value);
}

std::optional<std::pair<std::string, std::string>> split_ini_line(std::string_view text)
{
    auto equals = text.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    auto name = trim_blanks(text.substr(0, equals));
    if (name.empty())
        return std::nullopt;
    // Only the first "=" splits, so "a = b=c" gives "a" and "b=c". An empty value is kept, and
    // set_ini_edit() takes it as a removal.
    return std::pair{std::move(name), trim_blanks(text.substr(equals + 1))};
}

namespace {

bool card_on(const PhpCard* card, const std::string& name)
{
    if (card == nullptr)
        return false;
    auto found = std::find_if(card->extensions.begin(), card->extensions.end(),
                              [&](const PhpExtensionRow& row) { return row.name == name; });
    return found != card->extensions.end() && found->on;
}

}  // namespace

bool edited_extension_on(const PhpCard* card, const PhpEdits& edits, const std::string& name)
{
    auto found = edits.extensions.find(name);
    return found != edits.extensions.end() ? found->second : card_on(card, name);
}

void toggle_extension_edit(const PhpCard* card, PhpEdits& edits, const std::string& name)
{
    // For an extension that is on in the card, the first toggle stores false and the second erases
    // the entry again.
    bool on = !edited_extension_on(card, edits, name);
    if (on == card_on(card, name))
        edits.extensions.erase(name);
    else
        edits.extensions[name] = on;
}

std::vector<std::pair<std::string, bool>> php_extension_order(const PhpEdits& edits)
{
    std::vector<std::pair<std::string, bool>> order;
    // One pass per state keeps the map's order within each: gd off, intl on, zip on gives intl,
    // zip, gd.
    for (bool on : {true, false}) {
        for (const auto& [name, state] : edits.extensions) {
            if (state == on)
                order.emplace_back(name, state);
        }
    }
    return order;
}

const std::vector<std::string>& php_ini_choice_table()
{
    static const std::vector<std::string> table{"memory_limit", "upload_max_filesize", "post_max_size",
                                                "max_execution_time", std::string(ChosenIniLine)};
    return table;
}

std::vector<std::string> php_line_names(const PhpEdits& saved)
{
    // A copy, so the shared table isn't changed by the names appended below.
    auto names = php_ini_choice_table();
    for (const auto& [name, value] : saved.ini) {
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    names.emplace_back();
    return names;
}

std::string problem_setting_key(std::string_view message, const std::vector<std::string>& names)
{
    std::string best;
    for (const auto& name : names) {
        // The size check makes message[name.size()] a valid index. With "foo" and "foo bar" known,
        // "foo bar: wrong" matches both and the longer one wins, whatever their order.
        if (name.empty() || name.size() <= best.size() || message.size() <= name.size() ||
            message.substr(0, name.size()) != name)
            continue;
        auto next = message[name.size()];
        if (next == ':' || next == ' ')
            best = name;
    }
    return best;
}

}  // namespace zephrakon::window

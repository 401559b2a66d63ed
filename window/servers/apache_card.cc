/*
 * Works out how the Apache card looks with the edits laid over the reported state.
 * apache_module_switch gives a module's own switch, and apache_on_modules follows the needs of the
 * switched-on modules to find what is on in effect. The functions for locks, tags and the count
 * build on these two, and toggle_module writes the user's change back to the edits. The version
 * and note functions at the end don't depend on the modules.
 */
#include "window/servers/apache_card.h"

#include <algorithm>
#include <array>

#include "window/servers/database_card.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

namespace {

// Rows of these two kinds have a fixed switch: "needed" reads as on and "off" as off, whatever the
// edits say.
constexpr std::string_view NeededKind = "needed";
constexpr std::string_view OffKind = "off";

// The modules people look for first, listed in this order after the ones that are on.
constexpr std::array<std::string_view, 14> ModuleOrder = {
    "expires",   "deflate", "headers", "rewrite", "cache", "cache_disk",     "remoteip",
    "unique_id", "brotli",  "include", "status",  "info",  "proxy_wstunnel", "substitute"};

std::string joined(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string out;
    for (const auto& part : parts) {
        if (!out.empty())
            out += separator;
        out += part;
    }
    return out;
}

// A name that isn't in ModuleOrder gives its size, 14, by which apache_module_group tells listed
// modules from the rest.
std::size_t order_index(std::string_view name)
{
    return static_cast<std::size_t>(std::find(ModuleOrder.begin(), ModuleOrder.end(), name) - ModuleOrder.begin());
}

}  // namespace

// The pointer reaches into modules, so it holds until that vector changes; null means no such row.
const ApacheModuleRow* ApacheCard::find_module(std::string_view name) const
{
    for (const auto& row : modules) {
        if (row.name == name)
            return &row;
    }
    return nullptr;
}

void ApacheCard::toggle_module(ApacheEdits& edits, std::string_view name) const
{
    const auto* row = find_module(name);
    if (row == nullptr || apache_module_need(*this, edits, *row))
        return;
    bool wanted = !apache_module_switch(*row, edits);
    bool reported = row->on && row->needed_by.empty();
    // An edit that matches the reported switch is erased. A module reported off gets true on the
    // first toggle; on the second, wanted is false again, equals reported, and the entry goes.
    if (wanted == reported)
        edits.modules.erase(row->name);
    else
        edits.modules[row->name] = wanted;
}

bool apache_module_switch(const ApacheModuleRow& row, const ApacheEdits& edits)
{
    if (row.kind == NeededKind)
        return true;
    if (row.kind == OffKind)
        return false;
    if (auto edit = edits.modules.find(row.name); edit != edits.modules.end())
        return edit->second;
    // A module reported on but needed by others counts as off here; apache_on_modules turns it on
    // again while a module that needs it is on.
    return row.on && row.needed_by.empty();
}

// Starts from the switched-on modules and walks their needs with a stack, mapping each module
// found on to the modules that need it directly. If cache_disk is switched on and needs cache, the
// map holds cache_disk with an empty set and cache with {cache_disk}.
std::map<std::string, std::set<std::string>> apache_on_modules(const ApacheCard& card, const ApacheEdits& edits)
{
    std::map<std::string, std::set<std::string>> on;
    std::vector<std::string> stack;
    for (const auto& row : card.modules) {
        if (!apache_module_switch(row, edits))
            continue;
        on.try_emplace(row.name);
        stack.push_back(row.name);
    }
    while (!stack.empty()) {
        auto name = std::move(stack.back());
        stack.pop_back();
        const auto* row = card.find_module(name);
        if (row == nullptr)
            continue;
        for (const auto& needed : row->needs) {
            const auto* target = card.find_module(needed);
            if (target == nullptr || target->kind == OffKind)
                continue;
            // A needed module goes on the stack only when newly added, so needs that form a circle
            // still end the walk. The needing name is recorded either way.
            auto [entry, added] = on.try_emplace(needed);
            if (added)
                stack.push_back(needed);
            entry->second.insert(name);
        }
    }
    return on;
}

std::vector<std::string> apache_module_needed_by_on(const ApacheCard& card, const ApacheEdits& edits,
                                                    std::string_view name)
{
    const auto* row = card.find_module(name);
    // A module whose own switch is on gives an empty list even when others need it, so
    // toggle_module can still switch it off.
    if (row == nullptr || apache_module_switch(*row, edits))
        return {};
    auto on = apache_on_modules(card, edits);
    auto entry = on.find(std::string(name));
    if (entry == on.end())
        return {};
    return {entry->second.begin(), entry->second.end()};
}

bool apache_module_on(const ApacheCard& card, const ApacheEdits& edits, std::string_view name)
{
    return apache_on_modules(card, edits).count(std::string(name)) != 0;
}

bool apache_module_need(const ApacheCard& card, const ApacheEdits& edits, const ApacheModuleRow& row)
{
    return row.kind == NeededKind || row.kind == OffKind || !apache_module_needed_by_on(card, edits, row.name).empty();
}

std::size_t apache_modules_on_count(const ApacheCard& card, const ApacheEdits& edits)
{
    auto on = apache_on_modules(card, edits);
    return static_cast<std::size_t>(
        std::count_if(card.modules.begin(), card.modules.end(), [&](const auto& row) { return on.count(row.name); }));
}

std::string apache_module_tag(const ApacheCard& card, const ApacheEdits& edits, const ApacheModuleRow& row,
                              UiLanguage language)
{
    if (row.kind == NeededKind)
        return std::string(ui_text(language, row.why == "mpm" ? UiTextId::zephrakons_choice : UiTextId::zephrakons));
    if (row.kind == OffKind) {
        if (row.why == "https")
            return std::string(ui_text(language, UiTextId::nginx_does_https));
        if (row.why == "http2")
            return std::string(ui_text(language, UiTextId::nginx_does_http_2));
        return std::string(ui_text(language, row.why == "mpm" ? UiTextId::zephrakons_choice : UiTextId::not_used_here));
    }
    auto needing = apache_module_needed_by_on(card, edits, row.name);
    if (needing.empty())
        return {};
    return ui_text_format(language, UiTextId::apache_for_projects, {joined(needing, ", ")});
}

int apache_module_group(const ApacheModuleRow& row)
{
    if (row.kind == OffKind)
        return 3;
    // Goes by the reported state without the edits, so a row keeps its place when its switch is
    // toggled.
    if (row.on)
        return 0;
    return order_index(row.name) < ModuleOrder.size() ? 1 : 2;
}

std::vector<ApacheModuleRow> apache_module_rows(const ApacheCard& card)
{
    auto rows = card.modules;
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        int group_a = apache_module_group(a);
        int group_b = apache_module_group(b);
        if (group_a != group_b)
            return group_a < group_b;
        if (group_a == 1)
            return order_index(a.name) < order_index(b.name);
        return a.name < b.name;
    });
    return rows;
}

std::optional<std::string> apache_chosen_version(const ApacheCard& card, const ApacheEdits& edits)
{
    return edits.version ? *edits.version : card.chosen;
}

std::string apache_version_label(const ApacheCard& card, const std::optional<std::string>& version, UiLanguage language)
{
    if (version)
        return "Apache " + *version;
    // The first listed version is taken as the newest, so card.versions has to come newest first.
    // With an empty list the card's own version stands in.
    const auto& newest = card.versions.empty() ? card.version : card.versions.front();
    return ui_text_format(language, UiTextId::apache_newest_installed, {newest});
}

std::string apache_apply_note(const ApacheCard& card, UiLanguage language)
{
    // Tested before running: with no project using Apache, the note is the same whether it runs or
    // not.
    if (card.used_by.empty())
        return std::string(ui_text(language, UiTextId::applies_when_saved_no_project));
    if (!card.running)
        return std::string(ui_text(language, UiTextId::applies_when_saved_apache_isnt));
    // users has to outlive arguments, which holds a view into it.
    auto users = used_by_text(card.used_by, language);
    std::array<std::string_view, 1> arguments = {users};
    return fill_template(ui_text(language, UiTextId::applies_when_saved_apache_restarts), ArgumentMarks::none,
                         arguments);
}

bool apache_same_version(const std::optional<std::string>& a, const std::optional<std::string>& b)
{
    // Two missing versions count as the same. The has_value test comes first, so *b is read only
    // when both hold a value.
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

}  // namespace zephrakon::window

#include "window/firstrun/runtime_choices.h"

#include <array>

#include "core/encodings/json_members.h"
#include "core/protocol/keys.h"
#include "window/projects/missing_runtimes.h"
#include "window/projects/reply_records.h"
#include "window/shell/runtime_display_name.h"

namespace zephrakon::window {
namespace {

namespace keys = core::protocol::keys;
using nlohmann::json;

// One offered runtime of the built-in table; an empty series takes any version.
struct FirstRunRuntimeRow {
    std::string_view name;
    std::string_view series;
    UiTextId note;
    bool default_tick;
    bool required;
};

// The order of the choices on the page and in the install request.
constexpr std::array<FirstRunRuntimeRow, 8> kTable{{
    {"php", "8.5", UiTextId::newest, true, false},
    {"mariadb", "11.4", UiTextId::long_term_support_database_user, true, false},
    {"node", "24", UiTextId::long_term_support, true, false},
    {"composer", "", UiTextId::php_packages, true, false},
    {"python", "3.13", UiTextId::with_pip_venv_fastapi_django, false, false},
    {"phpmyadmin", "5.2", UiTextId::look_after_databases_browser, false, false},
    {"apache", "2.4", UiTextId::only_projects_need_htaccess, false, false},
    {"nginx", "", UiTextId::always_included_serves_every_project, true, true},
}};

bool in_series(std::string_view version, std::string_view series)
{
    if (series.empty() || version == series)
        return true;
    return version.size() > series.size() && version.starts_with(series) && version[series.size()] == '.';
}

// The entry of the array that the row takes: its name, a version of its series, no variant but
// the non-thread-safe build; the newest wins, the first of equals stays.
const json* best_entry(const json& available, const FirstRunRuntimeRow& row)
{
    const json* best = nullptr;
    std::string best_version;
    for (const json& entry : available) {
        const std::string* name = core::text_member(entry, keys::Name);
        const std::string* version = core::text_member(entry, keys::Version);
        std::string variant = core::text_or_empty(entry, keys::Variant);
        if (name == nullptr || *name != row.name || version == nullptr || version->empty())
            continue;
        if (core::member(entry, keys::Variant) != nullptr && !core::text_member(entry, keys::Variant))
            continue;
        if ((!variant.empty() && variant != "nts") || !in_series(*version, row.series))
            continue;
        if (best == nullptr || version_newer(*version, best_version)) {
            best = &entry;
            best_version = *version;
        }
    }
    return best;
}

std::string choice_label(const FirstRunRuntimeRow& row, const std::string& version)
{
    std::string series(row.series);
    if (series.empty())
        series = row.name == "composer" ? version.substr(0, version.find('.')) : version_series(row.name, version);
    return runtime_display_name(row.name) + " " + series;
}

}  // namespace

FirstRunRuntimes read_first_run_runtimes(const json* result, std::string_view error, bool answers_refresh)
{
    FirstRunRuntimes read;
    if (result == nullptr || !result->is_object()) {
        read.error = error.empty() ? std::string("no answer") : std::string(error);
        return read;
    }
    if (core::object_member(*result, keys::List) != nullptr) {
        read.choices = runtime_choices(*result);
        if (!read.choices.empty())
            read.state = FirstRunRuntimes::State::ready;
        return read;
    }
    if (answers_refresh) {
        read.error = core::text_or_empty(*result, keys::ListError);
        if (read.error.empty())
            read.error = "no list";
        return read;
    }
    read.state = FirstRunRuntimes::State::waiting_for_refresh;
    return read;
}

std::vector<RuntimeChoice> runtime_choices(const json& result)
{
    std::vector<RuntimeChoice> choices;
    const json* available = core::array_member(result, keys::Available);
    if (core::object_member(result, keys::List) == nullptr || available == nullptr)
        return choices;
    for (const FirstRunRuntimeRow& row : kTable) {
        const json* entry = best_entry(*available, row);
        if (entry == nullptr)
            continue;
        RuntimeChoice choice;
        choice.name = row.name;
        choice.version = core::text_or_empty(*entry, keys::Version);
        choice.label = choice_label(row, choice.version);
        choice.note = row.note;
        std::optional<std::uint64_t> size = core::uint64_member(*entry, keys::Size);
        choice.size = size && *size >= 1 ? *size : 0;
        choice.default_tick = row.default_tick;
        choice.required = row.required;
        choices.push_back(std::move(choice));
    }
    return choices;
}

std::vector<bool> default_runtime_ticks(const std::vector<RuntimeChoice>& choices)
{
    std::vector<bool> ticks;
    for (const RuntimeChoice& choice : choices)
        ticks.push_back(choice.required || choice.default_tick);
    return ticks;
}

bool choice_ticked(const std::vector<RuntimeChoice>& choices, const std::vector<bool>& ticks, std::size_t index)
{
    if (index >= choices.size())
        return false;
    if (choices[index].required)
        return true;
    return index < ticks.size() ? ticks[index] : choices[index].default_tick;
}

std::vector<RuntimeRequest> runtime_install_list(const std::vector<RuntimeChoice>& choices,
                                                 const std::vector<bool>& ticks)
{
    std::vector<RuntimeRequest> requests;
    for (const RuntimeChoice& choice : choices) {
        if (choice.required)
            requests.push_back({choice.name, choice.version});
    }
    for (std::size_t index = 0; index < choices.size(); ++index) {
        if (!choices[index].required && choice_ticked(choices, ticks, index))
            requests.push_back({choices[index].name, choices[index].version});
    }
    return requests;
}

std::uint64_t first_run_download_bytes(const std::vector<RuntimeChoice>& choices, const std::vector<bool>& ticks)
{
    std::uint64_t bytes = 0;
    for (std::size_t index = 0; index < choices.size(); ++index) {
        if (choice_ticked(choices, ticks, index))
            bytes += choices[index].size;
    }
    return bytes;
}

}  // namespace zephrakon::window

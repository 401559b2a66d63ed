#include "window/firstrun/runtime_choices.h"

#include <array>
#include <utility>

#include "window/projects/missing_runtimes.h"
#include "window/projects/version_order.h"
#include "window/shell/runtime_display_name.h"

namespace zephrakon::window {
namespace {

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
constexpr std::array<FirstRunRuntimeRow, 8> Table{{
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

// The build of the list that a row of `name` takes in `series` (empty: any): a version of that
// series, no variant but the non-thread-safe build; the newest wins, the first of equals stays.
const client::RuntimeBuild* best_build(const std::vector<client::RuntimeBuild>& available, std::string_view name,
                                       std::string_view series)
{
    const client::RuntimeBuild* best = nullptr;
    for (const client::RuntimeBuild& build : available) {
        if (build.name != name || build.version.empty() || build.odd_variant)
            continue;
        if ((!build.variant.empty() && build.variant != "nts") || !in_series(build.version, series))
            continue;
        if (best == nullptr || version_newer(build.version, best->version))
            best = &build;
    }
    return best;
}

// The row's build and the series its label names. The table's series comes first; a list that
// has none of it (a platform whose builds are of other series) gives its newest series of the
// runtime instead, so that the row is still offered.
std::pair<const client::RuntimeBuild*, std::string> row_build(const std::vector<client::RuntimeBuild>& available,
                                                              const FirstRunRuntimeRow& row)
{
    if (const auto* build = best_build(available, row.name, row.series); build != nullptr && !row.series.empty())
        return {build, std::string(row.series)};
    const client::RuntimeBuild* build = best_build(available, row.name, "");
    if (build == nullptr)
        return {nullptr, {}};
    if (row.name == "composer")
        return {build, build->version.substr(0, build->version.find('.'))};
    return {build, version_series(row.name, build->version)};
}

}  // namespace

FirstRunRuntimes read_first_run_runtimes(const json* result, std::string_view error, bool answers_refresh)
{
    FirstRunRuntimes read;
    if (result == nullptr || !result->is_object()) {
        read.error = error.empty() ? std::string("no answer") : std::string(error);
        return read;
    }
    const client::RuntimeOffers offers = client::read_runtime_offers(*result);
    if (offers.has_list) {
        read.choices = runtime_choices(offers);
        if (!read.choices.empty())
            read.state = FirstRunRuntimes::State::ready;
        return read;
    }
    if (answers_refresh) {
        read.error = offers.list_error.empty() ? std::string("no list") : offers.list_error;
        return read;
    }
    read.state = FirstRunRuntimes::State::waiting_for_refresh;
    return read;
}

std::vector<RuntimeChoice> runtime_choices(const client::RuntimeOffers& offers)
{
    std::vector<RuntimeChoice> choices;
    if (!offers.has_list)
        return choices;
    for (const FirstRunRuntimeRow& row : Table) {
        const auto [build, series] = row_build(offers.available, row);
        if (build == nullptr)
            continue;
        RuntimeChoice choice;
        choice.name = row.name;
        choice.version = build->version;
        choice.label = runtime_display_name(row.name) + " " + series;
        choice.note = row.note;
        choice.size = build->size && *build->size >= 1 ? *build->size : 0;
        choice.default_tick = row.default_tick;
        choice.required = row.required;
        choices.push_back(std::move(choice));
    }
    return choices;
}

std::vector<RuntimeChoice> runtime_choices(const json& result)
{
    return runtime_choices(client::read_runtime_offers(result));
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

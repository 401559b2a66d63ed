#include "window/settings/runtimes_model.h"

#include <algorithm>
#include <map>

#include "core/encodings/json_members.h"
#include "core/protocol/keys.h"
#include "window/projects/missing_runtimes.h"
#include "window/settings/runtime_usage.h"
#include "window/shell/runtime_display_name.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

namespace keys = core::protocol::keys;
using nlohmann::json;

namespace {

using RowMap = std::map<std::string, std::map<std::string, RuntimeRow>>;

bool is_default_variant(std::string_view variant)
{
    return variant.empty() || variant == "nts";
}

bool listed(const RuntimeInfo* installed, const std::string& name, const std::string& version)
{
    if (installed == nullptr)
        return true;
    auto found = installed->find(name);
    return found != installed->end() &&
        std::find(found->second.begin(), found->second.end(), version) != found->second.end();
}

// The row's users, and for MariaDB its server's port.
void fill_usage(RuntimeRow& row, const json& entry, const json& databases, UiLanguage language)
{
    auto used = entry.find(keys::UsedBy);
    auto texts = used_by_texts(used != entry.end() ? *used : json(), language);
    row.usage = std::move(texts.usage);
    row.users = std::move(texts.users);
    if (row.name != "mariadb")
        return;
    auto port = database_port_text(databases, row.version, language);
    if (port.empty())
        return;
    if (!row.usage.empty())
        row.usage += " · ";
    row.usage += port;
}

void collect_installed(RowMap& rows, const json& reply, const RuntimeInfo* installed, const json& databases,
                       UiLanguage language)
{
    if (const auto* entries = core::array_member(reply, keys::Installed)) {
        for (const auto& entry : *entries) {
            auto name = core::text_or_empty(entry, keys::Name);
            auto version = core::text_or_empty(entry, keys::Version);
            auto folder = core::text_or_empty(entry, keys::Folder);
            if (name.empty() || version.empty() || folder.empty() || !listed(installed, name, version))
                continue;
            auto variant = core::text_or_empty(entry, keys::Variant);
            auto label = is_default_variant(variant) ? version : version + " " + variant;
            auto& row = rows[name][folder];
            row = {name, version, folder, label, true, 0, RowAction::removable, {}, {}};
            fill_usage(row, entry, databases, language);
        }
    }
    if (installed == nullptr)
        return;
    for (const auto& [name, versions] : *installed) {
        for (const auto& version : versions) {
            auto& by_key = rows[name];
            bool known = std::any_of(by_key.begin(), by_key.end(),
                                     [&](const auto& pair) { return pair.second.version == version; });
            if (!known)
                by_key[version] = {name, version, {}, version, true, 0, RowAction::none, {}, {}};
        }
    }
}

void collect_offered(RowMap& rows, const json& reply)
{
    const auto* entries = core::array_member(reply, keys::Available);
    if (entries == nullptr)
        return;
    for (const auto& entry : *entries) {
        auto name = core::text_or_empty(entry, keys::Name);
        auto version = core::text_or_empty(entry, keys::Version);
        if (name.empty() || version.empty() || !is_default_variant(core::text_or_empty(entry, keys::Variant)))
            continue;
        auto& by_key = rows[name];
        bool installed = std::any_of(by_key.begin(), by_key.end(), [&](const auto& pair) {
            return pair.second.installed && pair.second.version == version;
        });
        if (!installed)
            by_key[version] = {name,
                               version,
                               {},
                               version,
                               false,
                               core::uint64_member(entry, keys::Size).value_or(0),
                               RowAction::downloadable,
                               {},
                               {}};
    }
}

std::vector<RuntimeRow> group_rows(const RowMap& rows, const std::string& kind, std::string_view prefix)
{
    std::vector<RuntimeRow> list;
    auto found = rows.find(kind);
    if (found == rows.end())
        return list;
    for (const auto& [key, row] : found->second) {
        list.push_back(row);
        if (!prefix.empty())
            list.back().label = std::string(prefix) + " " + list.back().label;
    }
    std::stable_sort(list.begin(), list.end(), [](const RuntimeRow& a, const RuntimeRow& b) {
        if (a.version == b.version)
            return a.folder < b.folder;
        return version_newer(a.version, b.version);
    });
    return list;
}

// The picker of the default version for new projects: what the service's defaults name.
void add_default_options(RuntimeGroup& group, const json& reply, UiLanguage language)
{
    const auto* defaults = core::object_member(reply, keys::Defaults);
    auto chosen = defaults != nullptr ? core::text_or_empty(*defaults, group.kind) : std::string();
    group.default_options.push_back({std::string(ui_text(language, UiTextId::main_newest_installed)), std::nullopt});
    std::vector<std::string> series;
    for (const auto& row : group.rows) {
        auto one = version_series(group.kind, row.version);
        if (row.installed && std::find(series.begin(), series.end(), one) == series.end())
            series.push_back(one);
    }
    for (const auto& one : series) {
        group.default_options.push_back({one, one});
        if (one == chosen)
            group.default_selected = group.default_options.size() - 1;
    }
    if (!chosen.empty() && std::find(series.begin(), series.end(), chosen) == series.end()) {
        group.default_options.push_back({ui_text_format(language, UiTextId::main_not_installed, {chosen}), chosen});
        group.default_selected = group.default_options.size() - 1;
    }
}

}  // namespace

std::string runtime_install_label(std::string_view name, std::string_view version)
{
    return "_settings/" + std::string(name) + "/" + std::string(version);
}

json read_runtime_list_reply(const json& previous, const json& reply)
{
    auto has_list = [](const json& value) { return core::object_member(value, keys::List) != nullptr; };
    if (!reply.is_object() || has_list(reply) || !has_list(previous))
        return reply;
    auto kept = reply;
    kept[std::string(keys::List)] = previous[std::string(keys::List)];
    const auto* available = core::array_member(previous, keys::Available);
    kept[std::string(keys::Available)] = available != nullptr ? *available : json::array();
    kept.erase(std::string(keys::ListError));
    return kept;
}

RuntimesModel build_runtimes_list(const json& reply, const RuntimeInfo* installed, UiLanguage language,
                                  const json& databases)
{
    RuntimesModel model;
    const auto* list = core::object_member(reply, keys::List);
    model.has_list = list != nullptr;
    model.intro = std::string(ui_text(language, UiTextId::download_remove_choose_default_new)) + " ";
    if (list != nullptr) {
        auto expires = core::text_or_empty(*list, keys::Expires).substr(0, 10);
        model.intro +=
            ui_text_format(language, UiTextId::list_versions_number_good_until,
                           {std::to_string(core::uint64_member(*list, keys::Sequence).value_or(0)), expires});
    } else {
        model.intro += ui_text(language, UiTextId::theres_no_list_versions_computer);
    }
    RowMap rows;
    collect_installed(rows, reply, installed, databases, language);
    if (model.has_list)
        collect_offered(rows, reply);
    auto add = [&model](RuntimeGroup group) {
        if (!group.rows.empty())
            model.groups.push_back(std::move(group));
    };
    for (const char* kind : {"php", "mariadb"}) {
        RuntimeGroup group{runtime_display_name(kind), kind, group_rows(rows, kind, ""), {}, 0};
        add_default_options(group, reply, language);
        add(std::move(group));
    }
    RuntimeGroup web{
        std::string(ui_text(language, UiTextId::web_servers)), {}, group_rows(rows, "nginx", "nginx"), {}, 0};
    for (auto& row : group_rows(rows, "apache", "Apache"))
        web.rows.push_back(std::move(row));
    // The system always runs the newest installed nginx: it can't be removed here.
    for (auto& row : web.rows) {
        if (row.name == "nginx" && row.installed) {
            row.action = RowAction::none;
            break;
        }
    }
    add(std::move(web));
    RuntimeGroup tools{
        std::string(ui_text(language, UiTextId::tools)), {}, group_rows(rows, "phpmyadmin", "phpMyAdmin"), {}, 0};
    // The service's phpMyAdmin state belongs to the version it names: the first installed row.
    auto first =
        std::find_if(tools.rows.begin(), tools.rows.end(), [](const RuntimeRow& row) { return row.installed; });
    const auto* phpmyadmin = core::object_member(reply, keys::PhpMyAdmin);
    if (first != tools.rows.end() && phpmyadmin != nullptr &&
        core::text_or_empty(*phpmyadmin, keys::Version) == first->version)
        first->usage = phpmyadmin_status_text(*phpmyadmin, language);
    add(std::move(tools));
    add({runtime_display_name("node"), "node", group_rows(rows, "node", ""), {}, 0});
    add({runtime_display_name("python"), "python", group_rows(rows, "python", ""), {}, 0});
    return model;
}

const DownloadJob* find_download_job(const RuntimeRow& row, const std::vector<DownloadJob>& jobs)
{
    for (const auto& job : jobs) {
        if (job.name == row.name && job.version == row.version)
            return &job;
    }
    return nullptr;
}

}  // namespace zephrakon::window

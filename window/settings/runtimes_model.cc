#include "window/settings/runtimes_model.h"

#include <algorithm>
#include <map>

#include "window/projects/missing_runtimes.h"
#include "window/projects/version_order.h"
#include "window/settings/runtime_usage.h"
#include "window/shell/runtime_display_name.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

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
void fill_usage(RuntimeRow& row, const client::InstalledRuntime& entry,
                const std::vector<client::DatabaseServer>& databases, UiLanguage language)
{
    auto texts = used_by_texts(entry.used_by, language);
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

void collect_installed(RowMap& rows, const client::RuntimeListing& reply, const RuntimeInfo* installed,
                       const std::vector<client::DatabaseServer>& databases, UiLanguage language)
{
    for (const auto& entry : reply.installed) {
        const auto& name = entry.name;
        const auto& version = entry.version;
        const auto& folder = entry.folder;
        const auto& variant = entry.variant;
        if (name.empty() || version.empty() || folder.empty() || !listed(installed, name, version))
            continue;
        auto label = is_default_variant(variant) ? version : version + " " + variant;
        auto& row = rows[name][folder];
        row = {name, version, folder, label, true, 0, RowAction::removable, {}, {}};
        fill_usage(row, entry, databases, language);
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

void collect_offered(RowMap& rows, const client::RuntimeListing& reply)
{
    for (const auto& entry : reply.available) {
        const auto& name = entry.name;
        const auto& version = entry.version;
        if (name.empty() || version.empty() || !is_default_variant(entry.variant))
            continue;
        auto& by_key = rows[name];
        bool installed = std::any_of(by_key.begin(), by_key.end(), [&](const auto& pair) {
            return pair.second.installed && pair.second.version == version;
        });
        if (!installed)
            by_key[version] = {name, version, {}, version, false, entry.size, RowAction::downloadable, {}, {}};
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

// The installed series of a card's rows, in row order (newest first), each once.
std::vector<std::string> installed_series_of(const RuntimeGroup& group)
{
    std::vector<std::string> series;
    for (const auto& row : group.rows) {
        auto one = version_series(group.kind, row.version);
        if (row.installed && std::find(series.begin(), series.end(), one) == series.end())
            series.push_back(one);
    }
    return series;
}

std::string default_series(const RuntimeGroup& group, const client::RuntimeListing& reply)
{
    auto found = reply.defaults.find(group.kind);
    return found != reply.defaults.end() ? found->second : std::string();
}

// The row new projects get: the first installed one of the default series when that is
// installed, else of the newest series installed.
void mark_default_row(RuntimeGroup& group, const client::RuntimeListing& reply)
{
    const auto series = installed_series_of(group);
    if (series.empty())
        return;
    auto chosen = default_series(group, reply);
    if (std::find(series.begin(), series.end(), chosen) == series.end())
        chosen = series.front();
    for (auto& row : group.rows) {
        if (row.installed && version_series(group.kind, row.version) == chosen) {
            row.is_default = true;
            return;
        }
    }
}

// The picker of the default version for new projects: what the service's defaults name.
void add_default_options(RuntimeGroup& group, const client::RuntimeListing& reply, UiLanguage language)
{
    auto chosen = default_series(group, reply);
    group.default_options.push_back({std::string(ui_text(language, UiTextId::main_newest_installed)), std::nullopt});
    const auto series = installed_series_of(group);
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

RuntimesModel build_runtimes_list(const client::RuntimeListing& reply, const RuntimeInfo* installed,
                                  UiLanguage language, const std::vector<client::DatabaseServer>& databases)
{
    RuntimesModel model;
    model.has_list = reply.has_list;
    model.intro = std::string(ui_text(language, UiTextId::download_remove_choose_default_new)) + " ";
    if (reply.has_list) {
        auto expires = reply.expires.substr(0, 10);
        auto sequence = std::max<std::int64_t>(reply.sequence, 0);
        model.intro +=
            ui_text_format(language, UiTextId::list_versions_number_good_until, {std::to_string(sequence), expires});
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
        mark_default_row(group, reply);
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
            row.always_used = true;
            break;
        }
    }
    add(std::move(web));
    RuntimeGroup tools{
        std::string(ui_text(language, UiTextId::tools)), {}, group_rows(rows, "phpmyadmin", "phpMyAdmin"), {}, 0};
    // The service's phpMyAdmin state belongs to the version it names: the first installed row.
    auto first =
        std::find_if(tools.rows.begin(), tools.rows.end(), [](const RuntimeRow& row) { return row.installed; });
    if (first != tools.rows.end() && reply.phpmyadmin && reply.phpmyadmin->version == first->version)
        first->usage = phpmyadmin_status_text(*reply.phpmyadmin, language);
    // Composer too: the first-run page installs it and says it is removed here.
    for (auto& row : group_rows(rows, "composer", "Composer"))
        tools.rows.push_back(std::move(row));
    add(std::move(tools));
    for (const char* kind : {"node", "python"}) {
        RuntimeGroup group{runtime_display_name(kind), kind, group_rows(rows, kind, ""), {}, 0};
        mark_default_row(group, reply);
        add(std::move(group));
    }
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

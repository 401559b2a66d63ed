/*
 * Checks the "missing" texts and turns them into download items, and builds the button, detail
 * line and card texts around them. The project and the shared sites entry points both go through
 * missing_from_texts, and the two server lookups share find_series_server and differ only in the
 * test they hand it. Versions are compared as series, cut by version_series. No state is kept
 * between calls.
 */
#include "window/projects/missing_runtimes.h"

#include <algorithm>

#include "client/database_replies.h"
#include "window/projects/project_rules.h"
#include "window/projects/version_order.h"
#include "window/shell/runtime_display_name.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

namespace {

// The text up to its `parts`-th dot; the whole text when it has fewer.
std::string first_parts(std::string_view version, int parts)
{
    // Steps past a dot only while another part is still to be found, so after the loop it stands
    // on the dot to cut at: 8.3.14 with two parts stops at index 3 and gives 8.3.
    std::size_t at = 0;
    for (int part = 0; part < parts; ++part) {
        at = version.find('.', at);
        if (at == std::string_view::npos)
            return std::string(version);
        if (part + 1 < parts)
            ++at;
    }
    return std::string(version.substr(0, at));
}

bool valid_runtime_name(std::string_view name)
{
    if (name.empty())
        return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

// Empty passes, since a text may name a runtime alone. Refusing outer and doubled dots leaves a
// digit in each part.
bool valid_runtime_version(std::string_view version)
{
    if (version.empty())
        return true;
    if (version.front() == '.' || version.back() == '.' || version.find("..") != std::string_view::npos)
        return false;
    return std::all_of(version.begin(), version.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

std::vector<MissingRuntime> missing_from_texts(const std::vector<std::string>& texts, const RuntimeInfo& runtimes)
{
    std::vector<MissingRuntime> missing;
    auto add = [&missing](MissingRuntime item) {
        if (std::find(missing.begin(), missing.end(), item) == missing.end())
            missing.push_back(std::move(item));
    };
    for (const auto& text : texts) {
        // Only the first space splits: "php 8.3" gives php and 8.3, "nginx" an empty version. A
        // second space lands in the version, which then fails its check and drops the item.
        auto space = text.find(' ');
        MissingRuntime item{text.substr(0, space), space == std::string::npos ? std::string() : text.substr(space + 1)};
        if (valid_runtime_name(item.name) && valid_runtime_version(item.version))
            add(std::move(item));
    }
    // nginx is never the only reason for a download here: it joins only when something else is
    // missing. Going through add keeps it single when the texts already named it without a
    // version.
    if (!missing.empty() && runtimes.count("nginx") == 0)
        add({"nginx", ""});
    return missing;
}

// The first server of a databases.list result that serves the database's series and passes
// `accept`; none when none does.
template <typename Accept>
std::optional<client::DatabaseServer> find_series_server(const nlohmann::json& databases, std::string_view database,
                                                         Accept accept)
{
    auto dash = database.find('-');
    if (dash == std::string_view::npos || !databases.is_object())
        return std::nullopt;
    // "mariadb-11.4.2" splits into the kind mariadb and the version 11.4.2, and so looks for 11.4.
    auto wanted = version_series(database.substr(0, dash), database.substr(dash + 1));
    for (client::DatabaseServer& server : client::read_database_servers(databases)) {
        bool matches = first_parts(server.series, 2) == wanted || first_parts(server.version, 2) == wanted;
        // A matching server that `accept` refuses doesn't end the search; later ones still get
        // their turn.
        if (matches && accept(server))
            return std::move(server);
    }
    return std::nullopt;
}

}  // namespace

std::string version_series(std::string_view kind, std::string_view version)
{
    // A version without a dot has nothing to cut, so the kind matters only for longer ones:
    // 22.11.0 is 22 for node and 22.11 for another kind.
    if (kind == "node" || version.find('.') == std::string_view::npos)
        return first_parts(version, 1);
    return first_parts(version, 2);
}

std::vector<std::string> installed_series(const RuntimeInfo& runtimes, std::string_view kind)
{
    std::vector<std::string> series;
    auto found = runtimes.find(std::string(kind));
    if (found == runtimes.end())
        return series;
    for (const auto& version : found->second) {
        // Cutting comes before the duplicate check, so 8.3.14 and 8.3.2 leave one 8.3.
        auto cut = version_series(kind, version);
        if (std::find(series.begin(), series.end(), cut) == series.end())
            series.push_back(std::move(cut));
    }
    // shared_card_state takes the first element as the newest, so this order must stay.
    std::stable_sort(series.begin(), series.end(),
                     [](const std::string& a, const std::string& b) { return version_newer(a, b); });
    return series;
}

std::uint64_t series_server_port(const nlohmann::json& databases, std::string_view database)
{
    // The port test is part of the search, so a server without a usable port is passed over for
    // the next match. It also keeps 0 free to mean that no server was found.
    auto has_port = [](const client::DatabaseServer& server) { return server.port >= 1 && server.port <= 65535; };
    const auto server = find_series_server(databases, database, has_port);
    return server ? static_cast<std::uint64_t>(server->port) : 0;
}

ServerSeriesState series_server_state(const nlohmann::json& databases, std::string_view database)
{
    // Takes the first match whatever its port, so it can describe another server than the one
    // series_server_port picks.
    const auto server = find_series_server(databases, database, [](const client::DatabaseServer&) { return true; });
    if (!server)
        return {};
    return {server->series, server->state};
}

std::vector<MissingRuntime> missing_runtimes(const ProjectInfo& project, const RuntimeInfo& runtimes)
{
    return missing_from_texts(project.missing, runtimes);
}

std::vector<MissingRuntime> shared_missing_runtimes(const SharedSitesInfo& shared, const RuntimeInfo& runtimes)
{
    // The texts count only while sharing is on and waits for a download; missing_runtimes has no
    // such condition and goes by the list alone.
    if (!shared.on || shared.state != "needs_download")
        return {};
    return missing_from_texts(shared.missing, runtimes);
}

std::string download_button_text(const std::vector<MissingRuntime>& missing, UiLanguage language)
{
    if (missing.size() == 1) {
        auto label = runtime_display_name(missing.front().name);
        if (!missing.front().version.empty())
            label += " " + missing.front().version;
        return ui_text_format(language, UiTextId::main_download, {label});
    }
    return ui_text_format(language, UiTextId::download_runtimes, {std::to_string(missing.size())});
}

std::string needs_runtimes_line(const std::vector<std::string>& missing, UiLanguage language)
{
    std::string joined;
    for (const auto& text : missing) {
        // The version is added from its space onwards, so "apache 2.4" keeps " 2.4" behind the
        // display name. Nothing is validated here: a text that missing_from_texts would drop still
        // shows in the line.
        auto space = text.find(' ');
        if (!joined.empty())
            joined += list_separator(language);
        joined += runtime_display_name(text.substr(0, space));
        if (space != std::string::npos)
            joined += text.substr(space);
    }
    return ui_text_format(language, UiTextId::needs, {joined});
}

SharedCardState shared_card_state(const SharedSitesInfo& shared, const RuntimeInfo& runtimes, UiLanguage language)
{
    SharedCardState card;
    std::string host = "localhost";
    bool root_address = is_localhost_root_url(shared.address);
    if (root_address) {
        std::string_view rest = shared.address;
        rest.remove_prefix(rest.find("//") + 2);
        if (rest.ends_with('/'))
            rest.remove_suffix(1);
        host = std::string(rest);
    }
    if (shared.on) {
        // The order decides: a needed download hides a problem, and both hide the run state. A run
        // value that is neither sleeping nor starting counts as running.
        if (shared.state == "needs_download") {
            card.state = ProjectState::needs_download;
            card.line = needs_runtimes_line(shared.missing, language);
        } else if (shared.state == "problem" || shared.run == "failed") {
            card.state = ProjectState::problem;
            card.line = shared.problem.empty() ? std::string(ui_text(language, UiTextId::shared_sites_cant_start))
                                               : embed_ltr(shared.problem, language);
        } else {
            card.state = shared.run == "sleeping" ? ProjectState::sleeping
                : shared.run == "starting"        ? ProjectState::starting
                                                  : ProjectState::running;
            card.line = embed_ltr(shared.dir, language);
            if (root_address)
                card.host = host;
        }
    } else {
        card.line = ui_text_format(language, UiTextId::every_folder_opens_at, {shared.dir, host + "/<folder>/"});
    }
    // The configured series wins over the newest installed one; with neither, the card has no PHP
    // chip.
    auto series = shared.php;
    if (series.empty()) {
        auto installed = installed_series(runtimes, "php");
        if (!installed.empty())
            series = installed.front();
    }
    if (!series.empty())
        card.chips.push_back("PHP " + series);
    card.chips.push_back(shared.web == "nginx" ? "nginx" : "Apache");
    return card;
}

}  // namespace zephrakon::window

#include <cctype>
#include <set>
#include <system_error>

#include "core/config_file.h"
#include "core/data_folder.h"
#include "core/file_io.h"
#include "core/find_free_port.h"
#include "core/mariadb/mariadb_settings.h"
#include "core/protocol/database_codes.h"
#include "core/protocol/php_codes.h"
#include "core/version.h"
#include "service/database/database_service.h"

namespace zephrakon::service {
namespace {

namespace fs = std::filesystem;

constexpr std::uint16_t kFirstPublicPort = 3306;
constexpr std::uint32_t kPublicPortCount = 100;

struct WantedSeries {
    std::optional<core::InstalledRuntime> install;
    std::vector<std::string> projects;
    bool keep_running = false;
};

std::optional<core::Version> version_of(const core::InstalledRuntime& runtime)
{
    return core::parse_version(runtime.version);
}

// Sets the entry's install unless it has one that is as new.
void offer_install(WantedSeries& entry, const core::InstalledRuntime& install)
{
    if (entry.install) {
        const auto current = version_of(*entry.install);
        const auto offered = version_of(install);
        if (!current || !offered || core::compare_versions(*offered, *current) <= 0)
            return;
    }
    entry.install = install;
}

std::unique_ptr<platform::Listener> listen_on(std::uint16_t port)
{
    std::string ignored;
    return platform::listen_on_port(port, ignored);
}

}  // namespace

std::optional<core::InstalledRuntime> find_installed_mariadb(const std::vector<core::InstalledRuntime>& installed,
                                                             std::string_view version)
{
    const auto wanted = core::parse_version(version);
    if (!wanted)
        return std::nullopt;
    std::optional<core::InstalledRuntime> best;
    for (const core::InstalledRuntime& runtime : installed) {
        if (runtime.name != "mariadb")
            continue;
        const auto have = core::parse_version(runtime.version);
        if (!have || !core::version_has_prefix(*wanted, *have))
            continue;
        if (!best || core::compare_versions(*have, *core::parse_version(best->version)) > 0)
            best = runtime;
    }
    return best;
}

std::optional<std::uint16_t> read_port_file(const fs::path& home)
{
    const auto text = core::read_file_limited(home / "port", 32);
    if (!text)
        return std::nullopt;
    std::size_t at = 0;
    while (at < text->size() && std::isspace(static_cast<unsigned char>((*text)[at])))
        ++at;
    std::uint32_t value = 0;
    std::size_t digits = 0;
    for (; at < text->size() && (*text)[at] >= '0' && (*text)[at] <= '9'; ++at, ++digits) {
        value = value * 10 + static_cast<std::uint32_t>((*text)[at] - '0');
        if (value > 65535)
            return std::nullopt;
    }
    if (digits == 0 || value == 0)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

void unavailable_series_refusal(const std::vector<core::InstalledRuntime>& installed, const std::string& series,
                                core::ServiceRefusal& refusal)
{
    const auto install = find_installed_mariadb(installed, series);
    if (install && core::version_to_series(install->version) == series) {
        refusal = {std::string(core::protocol::codes::DatabaseOff),
                   "MariaDB " + series + " can't take connections yet (its port is busy); try again in a few seconds"};
        return;
    }
    refusal = {std::string(core::protocol::codes::NotInstalled),
               "MariaDB " + series + " isn't installed: download it in Settings → Runtimes (or: zeph install mariadb " +
                   series + ")"};
}

std::vector<core::InstalledRuntime> DatabaseService::installed() const
{
    return core::list_installed_runtimes(core::runtimes_dir(options_.data_folder));
}

void DatabaseService::reconcile_locked()
{
    if (stopping_)
        return;
    std::string error;
    const auto config = core::load_config(core::config_path(options_.data_folder), error);
    if (!config)
        return;
    const auto runtimes = installed();
    const auto settings = core::read_mariadb_settings(*config, nullptr);

    std::map<std::string, WantedSeries> wanted;
    const auto sites = options_.sources.sites ? options_.sources.sites(*config, runtimes) : std::vector<DatabaseSite>{};
    for (const DatabaseSite& site : sites) {
        const auto install = find_installed_mariadb(runtimes, site.version);
        if (!install)
            continue;
        WantedSeries& entry = wanted[core::version_to_series(install->version)];
        offer_install(entry, *install);
        entry.projects.push_back(site.name);
        entry.keep_running = entry.keep_running || site.keep_running;
    }
    for (const auto& [series, series_settings] : settings) {
        if (!series_settings.keep_running)
            continue;
        const auto install = find_installed_mariadb(runtimes, series);
        if (install && core::version_to_series(install->version) == series)
            offer_install(wanted[series], *install);
    }
    for (const core::InstalledRuntime& runtime : runtimes) {
        if (runtime.name != "mariadb")
            continue;
        const std::string series = core::version_to_series(runtime.version);
        if (series.empty() || wanted.contains(series))
            continue;
        const auto install = find_installed_mariadb(runtimes, series);
        if (install && core::version_to_series(install->version) == series)
            offer_install(wanted[series], *install);
    }
    for (const auto& [series, count] : held_versions_)
        wanted.erase(series);
    for (auto& [series, entry] : wanted)
        if (const auto found = settings.find(series); found != settings.end() && found->second.keep_running)
            entry.keep_running = true;

    const auto configured_port = [&](const std::string& series) -> std::optional<std::uint16_t> {
        const auto found = settings.find(series);
        return found == settings.end() ? std::nullopt : found->second.port;
    };
    for (auto it = servers_.begin(); it != servers_.end();) {
        const auto entry = wanted.find(it->first);
        const bool fits = entry != wanted.end() && entry->second.install &&
            entry->second.install->version == it->second->version &&
            configured_port(it->first) == it->second->configured_port();
        if (fits) {
            ++it;
            continue;
        }
        retire_server_locked(it->second);
        it = servers_.erase(it);
    }
    std::erase_if(retiring_, [](const std::weak_ptr<DatabaseServer>& server) { return server.expired(); });

    std::set<std::uint16_t> taken;
    for (const auto& [series, server] : servers_)
        taken.insert(server->public_port);
    std::set<std::uint16_t> retiring_ports;
    std::set<std::string> retiring_series;
    for (const auto& weak : retiring_) {
        if (const auto server = weak.lock()) {
            retiring_ports.insert(server->public_port);
            retiring_series.insert(server->paths.series);
        }
    }

    for (auto& [series, entry] : wanted) {
        if (!entry.install)
            continue;
        if (const auto server = server_of_locked(series)) {
            server->set_projects(entry.projects, entry.keep_running);
            continue;
        }
        if (retiring_series.contains(series))
            continue;
        core::MariadbPaths paths =
            core::find_mariadb(entry.install->folder, entry.install->version, options_.data_folder);
        const auto configured = configured_port(series);
        const auto remembered = read_port_file(paths.home);
        const auto preferred = configured ? configured : remembered;
        if (preferred && retiring_ports.contains(*preferred))
            continue;
        std::unique_ptr<platform::Listener> listener;
        if (preferred && !taken.contains(*preferred))
            listener = listen_on(*preferred);
        bool missed = false;
        if (!listener && configured) {
            missed = true;
            if (remembered && !taken.contains(*remembered) && !retiring_ports.contains(*remembered) &&
                *remembered != *configured)
                listener = listen_on(*remembered);
        }
        if (!listener) {
            std::set<std::uint16_t> avoid = taken;
            avoid.insert(retiring_ports.begin(), retiring_ports.end());
            if (preferred)
                avoid.insert(*preferred);
            if (configured)
                avoid.insert(*configured);
            const auto port = core::find_free_port(kFirstPublicPort, avoid, options_.port_check, kPublicPortCount);
            if (!port)
                continue;
            listener = listen_on(*port);
            if (!listener)
                continue;
        }
        const std::uint16_t public_port = listener->port;
        const auto internal = internal_ports_->take(std::nullopt, public_port, options_.port_check);
        if (!internal)
            continue;
        std::error_code ignored;
        fs::create_directories(paths.home, ignored);
        std::string write_error;
        (void)core::write_text_file(paths.home / "port", std::to_string(public_port) + "\n", write_error);
        taken.insert(public_port);
        ServerContext context{options_.data_folder,   &secrets_,      internal_ports_, options_.port_check,
                              options_.start_seconds, spawner_.get(), options_.ledger};
        auto server = std::make_shared<DatabaseServer>(std::move(context), std::move(paths), entry.install->version,
                                                       public_port, *internal, std::move(listener));
        server->set_projects(entry.projects, entry.keep_running);
        {
            std::lock_guard guard(server->state_lock);
            server->port_wanted = configured;
            server->port_wanted_missed = missed;
        }
        servers_.emplace(series, std::move(server));
    }
}

VersionHold DatabaseService::hold_version(const std::string& version)
{
    const std::string series = core::version_to_series(version);
    const auto runtimes = installed();
    std::vector<std::shared_ptr<DatabaseServer>> collected;
    {
        std::unique_lock guard(lock_);
        bool in_use = false;
        if (const auto server = server_of_locked(series); server && server->version == version)
            in_use = true;
        for (const auto& weak : retiring_)
            if (const auto server = weak.lock(); server && server->paths.series == series && server->version == version)
                in_use = true;
        bool last = true;
        for (const core::InstalledRuntime& runtime : runtimes)
            if (runtime.name == "mariadb" && runtime.version != version &&
                core::version_to_series(runtime.version) == series)
                last = false;
        if (!in_use && !last)
            return VersionHold(nullptr, series);
        for (const auto& weak : retiring_)
            if (const auto server = weak.lock(); server && server->paths.series == series)
                collected.push_back(server);
        if (const auto server = server_of_locked(series))
            collected.push_back(server);
        ++held_versions_[series];
        reconcile_locked();
    }
    for (const auto& server : collected)
        stop_server(*server, true);
    return VersionHold(this, series);
}

void DatabaseService::release_version(const std::string& series)
{
    std::lock_guard guard(lock_);
    const auto found = held_versions_.find(series);
    if (found != held_versions_.end() && --found->second <= 0)
        held_versions_.erase(found);
    reconcile_locked();
}

}  // namespace zephrakon::service

/*
 * Keeps the set of MariaDB servers in step with the config and the installed runtimes, one server
 * for each series. A reconciliation works out the wanted series, retires servers that no longer
 * fit, then chooses ports and makes the servers that are lacking. It runs with lock_ held, as do
 * the other methods whose names end in _locked. Version holds take a series out of the wanted ones
 * while they last, and each change of a hold reconciles again. Series kept off by a busy port are
 * remembered in port_clashes_, which later refusals quote.
 */
#include <cctype>
#include <set>
#include <system_error>

#include "core/files/file_io.h"
#include "core/mariadb/mariadb_settings.h"
#include "core/net/find_free_port.h"
#include "core/numbers/version.h"
#include "core/protocol/database_codes.h"
#include "core/protocol/php_codes.h"
#include "service/database/database_service.h"

namespace zephrakon::service {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t PublicPortCount = 100;

// What one series should get: the install to run, the projects it serves, and whether a site or
// the settings ask to keep it running.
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
    // An install whose version can't be parsed never replaces the one already there, and an equal
    // version changes nothing.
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
    auto listener = platform::listen_on_port(port);
    return listener ? std::move(*listener) : nullptr;
}

// The series every reconciliation wants served, each with its newest fitting install.
std::map<std::string, WantedSeries> wanted_series(const std::vector<DatabaseSite>& sites,
                                                  const std::map<std::string, core::MariadbSettings>& settings,
                                                  const std::vector<core::InstalledRuntime>& runtimes,
                                                  const std::map<std::string, int>& held_versions)
{
    std::map<std::string, WantedSeries> wanted;
    // Sites may name different versions of one series: with one on 11.4.5 and another on 11.4.8,
    // the single entry 11.4 gets 11.4.8 and both projects. A site whose version isn't installed
    // adds nothing.
    for (const DatabaseSite& site : sites) {
        const auto install = find_installed_mariadb(runtimes, site.version);
        if (!install)
            continue;
        WantedSeries& entry = wanted[core::version_to_series(install->version)];
        offer_install(entry, *install);
        entry.projects.push_back(site.name);
        entry.keep_running = entry.keep_running || site.keep_running;
    }
    // A series kept running by the settings is offered its newest install, even if a site asked
    // for 11.4.5 and 11.4.8 is there. The series test drops keys that aren't a series: 11 might
    // find 11.8.2, whose series is 11.8.
    for (const auto& [series, series_settings] : settings) {
        if (!series_settings.keep_running)
            continue;
        const auto install = find_installed_mariadb(runtimes, series);
        if (install && core::version_to_series(install->version) == series)
            offer_install(wanted[series], *install);
    }
    // Installed series that nobody asked for get an entry too. Those already wanted are passed
    // over, so a site's choice of 11.4.5 isn't raised here.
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
    // Comes after the three sources above, so that none of them can bring a held series back.
    for (const auto& [series, count] : held_versions)
        wanted.erase(series);
    for (auto& [series, entry] : wanted)
        if (const auto found = settings.find(series); found != settings.end() && found->second.keep_running)
            entry.keep_running = true;
    return wanted;
}

// The public ports the service's servers hold.
struct PortsInUse {
    std::set<std::uint16_t> taken;     // by the servers in service
    std::set<std::uint16_t> retiring;  // by retired servers that are still stopping
};

// Where a new server of a series is to listen.
struct PortChoice {
    std::unique_ptr<platform::Listener> listener;  // none: the series gets no server this time
    bool missed = false;                           // the configured port couldn't be had
    std::optional<std::uint16_t> clash;            // the series' own port, which someone else holds
};

// The configured port, else the series' own port (its port file); a series that never had a port
// takes a free one from the first public port. One that had a port never moves away from it on
// its own: its projects' settings files name that port, and a server of someone else listening
// there would be sent their logins. It stays off instead, with the clash, until the port is free.
PortChoice choose_public_port(std::optional<std::uint16_t> configured, std::optional<std::uint16_t> remembered,
                              const PortsInUse& ports, const DatabaseOptions& options)
{
    PortChoice choice;
    const auto preferred = configured ? configured : remembered;
    // No clash and no miss is reported here, since the port comes free by itself once the old
    // server is gone; a later pass tries again.
    if (preferred && ports.retiring.contains(*preferred))
        return choice;  // the old server still owns it
    if (preferred && !ports.taken.contains(*preferred))
        choice.listener = listen_on(*preferred);
    // With 3310 configured and 3307 remembered, a busy 3310 sets `missed` and 3307 is tried. If
    // that is busy too, the choice ends as a clash on 3307, not as a new port.
    if (!choice.listener && configured) {
        choice.missed = true;
        if (remembered && !ports.taken.contains(*remembered) && !ports.retiring.contains(*remembered) &&
            *remembered != *configured)
            choice.listener = listen_on(*remembered);
    }
    if (choice.listener)
        return choice;
    if (remembered) {
        if (!ports.retiring.contains(*remembered))
            choice.clash = remembered;
        return choice;
    }
    // Reached only by a series without a remembered port. The configured port is avoided as well,
    // because listening on it has just failed.
    std::set<std::uint16_t> avoid = ports.taken;
    avoid.insert(ports.retiring.begin(), ports.retiring.end());
    if (configured)
        avoid.insert(*configured);
    const auto port = core::find_free_port(options.first_public_port, avoid, options.port_check, PublicPortCount);
    // The port can be lost between the search and this call; the listener is then null and the
    // series waits for another pass.
    if (port)
        choice.listener = listen_on(*port);
    return choice;
}

}  // namespace

// Picks the newest install that the asked version is a prefix of: 11.4 with 11.4.5, 11.4.8 and
// 11.8.2 gives 11.4.8. `best` only ever holds a version that parsed, which is why it can be parsed
// again without a check.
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

// Accepts leading blanks, then digits, and ignores what follows: "3307\n" gives 3307. No digits, 0
// or a value above 65535 give nullopt, so the series counts as one that never had a port. The
// range test within the loop also keeps `value` from overflowing.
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

base::Refusal unavailable_series_refusal(const std::vector<core::InstalledRuntime>& installed,
                                         const std::string& series)
{
    const auto install = find_installed_mariadb(installed, series);
    if (install && core::version_to_series(install->version) == series)
        return base::refused(core::protocol::codes::DatabaseOff,
                             "MariaDB " + series +
                                 " can't take connections yet (its port is busy); try again in a few seconds");
    return base::refused(core::protocol::codes::NotInstalled,
                         "MariaDB " + series +
                             " isn't installed: download it in Settings → Runtimes (or: zeph install mariadb " +
                             series + ")");
}

std::vector<core::InstalledRuntime> DatabaseService::installed() const
{
    return installed_.list();
}

// The caller holds lock_. Retiring comes first, so that the ports are counted from the servers
// that stay. A series that can't get a server in this pass is skipped without an error, and a
// later pass tries it again.
void DatabaseService::reconcile_locked()
{
    if (stopping_)
        return;
    // If the config can't be read, the servers stay as they are; going on without it would retire
    // them.
    const auto read = options_.read_config();
    if (!read)
        return;
    const core::AppConfig* config = read->get();
    const auto runtimes = installed();
    const auto settings = core::read_mariadb_settings(*config, nullptr);
    const auto sites = options_.sources ? options_.sources->sites(*config, runtimes) : std::vector<DatabaseSite>{};
    auto wanted = wanted_series(sites, settings, runtimes, held_versions_);

    const auto configured_port = [&](const std::string& series) -> std::optional<std::uint16_t> {
        const auto found = settings.find(series);
        return found == settings.end() ? std::nullopt : found->second.port;
    };
    // A server is bound to its version and configured port, so a change of either means a new
    // server. Changed projects don't: the loop further down hands them to the running one.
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

    PortsInUse ports;
    for (const auto& [series, server] : servers_)
        ports.taken.insert(server->public_port);
    std::set<std::string> retiring_series;
    for (const auto& weak : retiring_) {
        // A retired server counts as stopping for as long as somebody, such as a login under way,
        // still holds a shared_ptr to it.
        if (const auto server = weak.lock()) {
            ports.retiring.insert(server->public_port);
            retiring_series.insert(server->paths.series);
        }
    }

    std::map<std::string, std::uint16_t> clashes;
    for (auto& [series, entry] : wanted) {
        if (!entry.install)
            continue;
        if (const auto server = server_of_locked(series)) {
            server->set_projects(entry.projects, entry.keep_running);
            continue;
        }
        // The old server of this series must be gone before a new one is made.
        if (retiring_series.contains(series))
            continue;
        core::MariadbPaths paths =
            core::find_mariadb(entry.install->folder, entry.install->version, options_.data_folder);
        const auto configured = configured_port(series);
        PortChoice choice = choose_public_port(configured, read_port_file(paths.home), ports, options_);
        if (choice.clash)
            clashes[series] = *choice.clash;
        if (!choice.listener)
            continue;
        // The listener stays open from the choice until the server takes it over, so no other
        // program can get the port in between.
        const std::uint16_t public_port = choice.listener->port;
        const auto internal =
            internal_ports_->take(InternalPorts, options_.port_check, core::PortSearch{std::nullopt, public_port, 0});
        if (!internal)
            continue;
        std::error_code ignored;
        // Done only once both ports are there, so a failed attempt leaves no remembered port.
        // Later passes read this file and hold the series to its port; if it can't be written, the
        // server is made all the same.
        fs::create_directories(paths.home, ignored);
        (void)core::write_text_file(paths.home / "port", std::to_string(public_port) + "\n");
        ports.taken.insert(public_port);
        ServerContext context{options_.data_folder,   &secrets_,      internal_ports_, options_.port_check,
                              options_.start_seconds, spawner_.get(), options_.ledger};
        auto server = std::make_shared<DatabaseServer>(std::move(context), std::move(paths), entry.install->version,
                                                       public_port, *internal, std::move(choice.listener));
        server->set_projects(entry.projects, entry.keep_running);
        {
            std::lock_guard guard(server->state_lock);
            server->port_wanted = configured;
            server->port_wanted_missed = choice.missed;
        }
        servers_.emplace(series, std::move(server));
    }
    // Comes last because the clash text looks through servers_ to tell another MariaDB from
    // another program.
    note_new_clashes_locked(std::move(clashes));
}

// Notes a clash when it is new or its port has changed, so repeated passes don't repeat the
// message. A clash that went away and returns is noted again.
void DatabaseService::note_new_clashes_locked(std::map<std::string, std::uint16_t> clashes)
{
    for (const auto& [series, port] : clashes)
        if (const auto known = port_clashes_.find(series); known == port_clashes_.end() || known->second != port)
            note(clash_text_locked(series, port));
    port_clashes_ = std::move(clashes);
}

std::string DatabaseService::clash_text_locked(const std::string& series, std::uint16_t port)
{
    const std::string text = std::to_string(port);
    for (const auto& [other, server] : servers_)
        if (server->public_port == port)
            return "MariaDB " + series + " is off: MariaDB " + other + " was given its port " + text +
                ", which its projects' settings name; give MariaDB " + other + " another port";
    return "MariaDB " + series + " is off: another program listens on its port " + text +
        ", which its projects' settings name; it takes the port back once that program lets go of it";
}

base::Refusal DatabaseService::series_off_refusal(const std::vector<core::InstalledRuntime>& installed,
                                                  const std::string& series)
{
    {
        // A known clash is the more exact reason, so it goes before the general texts.
        std::lock_guard guard(lock_);
        if (const auto clash = port_clashes_.find(series); clash != port_clashes_.end())
            return base::refused(core::protocol::codes::DatabaseOff, clash_text_locked(series, clash->second));
    }
    return unavailable_series_refusal(installed, series);
}

// Frees a version's files by withholding its whole series and stopping its servers. The hold
// returned has no owner if there was nothing to withhold.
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
        // With 11.4.5 and 11.4.8 installed and 11.4.8 served, a hold on 11.4.5 stops nothing. A
        // hold on 11.4.8 withholds all of 11.4, so 11.4.5 doesn't step in. The last install of a
        // series is withheld even when no server uses it.
        if (!in_use && !last)
            return VersionHold(nullptr, series);
        // Collected before reconcile_locked, which takes the held series out of servers_;
        // afterwards server_of_locked wouldn't lead to it.
        for (const auto& weak : retiring_)
            if (const auto server = weak.lock(); server && server->paths.series == series)
                collected.push_back(server);
        if (const auto server = server_of_locked(series))
            collected.push_back(server);
        ++held_versions_[series];
        reconcile_locked();
    }
    // Stopping happens without lock_, so other calls needn't wait for it; `collected` keeps the
    // servers alive meanwhile.
    for (const auto& server : collected)
        stop_server(*server, true);
    return VersionHold(this, series);
}

// Holds are counted: with two on 11.4, the first release leaves it withheld, and the second erases
// the entry so that reconciling can serve the series again.
void DatabaseService::release_version(const std::string& series)
{
    std::lock_guard guard(lock_);
    const auto found = held_versions_.find(series);
    if (found != held_versions_.end() && --found->second <= 0)
        held_versions_.erase(found);
    reconcile_locked();
}

}  // namespace zephrakon::service

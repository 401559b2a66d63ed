#include "service/database/mariadb_start.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <system_error>
#include <thread>

#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/files/log_tail.h"
#include "core/mariadb/mariadb_options.h"
#include "core/mariadb/mariadb_settings.h"
#include "core/mariadb/sql_statements.h"
#include "core/secrets/random_password.h"
#include "core/settings/config_file.h"
#include "platform/secrets/private_folder.h"
#include "service/database/client_tools.h"

namespace zephrakon::service {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::size_t PasswordLength = 24;
constexpr std::int64_t ProbeSeconds = 30;
constexpr std::size_t MaxLogBytes = 4 * 1024 * 1024;
constexpr std::size_t ExcerptBytes = 1500;
// What of the error log a failed start's excerpt reads: the end of the lines this start added.
constexpr std::uintmax_t FreshLogBytes = 1024 * 1024;
// Past this size the error log is moved to mariadbd.err.old (replacing the one there) before a
// start, as the web front's logs are kept small: nothing else would ever trim it.
constexpr std::uintmax_t ErrorLogLimit = 1024 * 1024;

// Folders of a fresh data folder; any other folder in it is a database of the user's.
constexpr std::array<std::string_view, 4> SystemFolders{"mysql", "performance_schema", "sys", "test"};

bool exists_at_all(const fs::path& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error)) && !error;
}

void remove_file(const fs::path& path)
{
    std::error_code ignored;
    fs::remove(path, ignored);
}

// The user's databases in a data folder that was never marked set up, if any.
std::string user_database_in(const fs::path& datadir)
{
    std::error_code error;
    for (fs::directory_iterator it(datadir, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (it->is_directory(error) &&
            std::find(SystemFolders.begin(), SystemFolders.end(), name) == SystemFolders.end() &&
            !name.starts_with("#"))
            return name;
    }
    return {};
}

std::uint64_t time_in_100ns()
{
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100);
}

// Each series' own temporary folder: MariaDB names its temporary tables after its process and
// thread, and two set-ups sharing /tmp (two series, or two users) break each other's.
std::pair<std::string, std::string> own_temporary_folder(const core::MariadbPaths& paths)
{
    (void)platform::prepare_private_folder(paths.home / "tmp", platform::WhenMissing::create);
    return {"TMPDIR", core::path_to_utf8(paths.home / "tmp")};
}

// Where a long socket path lives: a folder of this user's own, made 0700.
void prepare_socket_folder(const core::MariadbPaths& paths)
{
    if (paths.socket.parent_path() == paths.datadir)
        return;
    (void)platform::prepare_private_folder(paths.socket.parent_path(), platform::WhenMissing::create);
}

bool pid_file_names(const fs::path& pid_file, int pid)
{
    const auto text = core::read_file_limited(pid_file, 64);
    if (!text)
        return false;
    return text->substr(0, text->find_first_of("\r\n")) == std::to_string(pid);
}

base::Result<void> probe(DatabaseServer& server, const fs::path& probe_file, const std::string& password)
{
    return run_client_as_root(server, server.paths.client, {"--batch", "--connect-timeout=10"}, password, probe_file,
                              ProbeSeconds);
}

// MariaDB's refusal of a login, as the client prints it.
bool login_refused(const std::string& error)
{
    return error.find("ERROR 1045") != std::string::npos;
}

struct StartFiles {
    bool init_written = false;
    DatabaseServer& server;
    explicit StartFiles(DatabaseServer& s)
        : server(s)
    {
    }
    // The init file holds root's password: it never outlives the start.
    ~StartFiles()
    {
        if (init_written)
            wipe_file(server.paths.init_file);
    }
};

// The "[ERROR]" lines of a log but its "Aborting" ones, cut to 1500 bytes and "...".
std::string error_lines(std::string_view log)
{
    std::string kept;
    while (!log.empty()) {
        const auto end = log.find('\n');
        const std::string_view line = log.substr(0, end);
        if (line.size() > 6 && line.find("[ERROR]") != std::string_view::npos &&
            line.find("Aborting") == std::string_view::npos)
            kept += (kept.empty() ? "" : "\n") + std::string(line);
        if (end == std::string_view::npos)
            break;
        log.remove_prefix(end + 1);
    }
    return kept.size() > ExcerptBytes ? kept.substr(0, ExcerptBytes) + "..." : kept;
}

// Moves a grown error log aside while no mariadbd writes it.
void rotate_error_log(const core::MariadbPaths& paths)
{
    std::error_code error;
    if (fs::file_size(paths.error_log, error) <= ErrorLogLimit || error)
        return;
    fs::path old = paths.error_log;
    old += ".old";
    fs::rename(paths.error_log, old, error);
}

// Present once an init file has given root the stored password.
fs::path root_password_marker(const core::MariadbPaths& paths)
{
    return paths.home / "root-password-set";
}

// Root's password for one start.
struct RootLogin {
    std::string password;
    bool with_init = false;  // the init file gives root this password
};

// The data folder, set up when it isn't, and root's password: the stored one, or a fresh one
// (always on a second try) that the init file then sets.
base::Result<RootLogin> root_login_for_start(DatabaseServer& server, bool second_try)
{
    const core::MariadbPaths& paths = server.paths;
    const core::SecretStore& secrets = *server.context.secrets;
    std::error_code ignored;
    fs::create_directories(paths.home, ignored);
    if (fs::status(paths.server, ignored).type() != fs::file_type::regular)
        return base::failed("mariadbd is missing from " + core::path_to_utf8(paths.install));
    const fs::path marker = root_password_marker(paths);
    if (!core::mariadb_initialized(paths)) {
        ZEPH_TRY_VOID(init_data_dir(server));
        remove_file(marker);
    }
    std::optional<std::string> password;
    if (!second_try)
        password = secrets.read_secret(root_secret_name(server));
    if (!password) {
        password = core::random_password(PasswordLength);
        if (!password)
            return base::failed("can't keep root's password: ");
        if (auto kept = secrets.write_secret(root_secret_name(server), *password); !kept)
            return base::failed("can't keep root's password: " + kept.error());
        remove_file(marker);
    }
    return RootLogin{std::move(*password), !exists_at_all(marker)};
}

// The server's internal port, moved to a free one when another program took it.
base::Result<void> keep_internal_port(DatabaseServer& server)
{
    if (server.context.port_check(server.internal_port.load()))
        return base::succeeded();
    const auto port = server.context.internal_ports->take(
        InternalPorts, server.context.port_check, core::PortSearch{server.internal_port.load(), server.public_port, 0});
    if (!port)
        return base::failed("no free port for MariaDB " + server.paths.series);
    server.internal_port.store(*port);
    return base::succeeded();
}

// The init file (when root's password is to be set), my.ini and the socket's folder; no pid file
// of an earlier run is left to be mistaken for this one's.
base::Result<void> write_start_files(DatabaseServer& server, const RootLogin& login, StartFiles& files)
{
    const core::MariadbPaths& paths = server.paths;
    if (login.with_init) {
        std::error_code ignored;
        fs::create_directories(paths.datadir, ignored);
        files.init_written = true;
        auto init = core::write_sensitive_file(paths.init_file,
                                               "SET SESSION sql_mode='';\n" + core::root_password_sql(login.password));
        if (!init)
            return base::failed(init.error());
    }
    if (auto ini = core::write_text_file(paths.my_ini, server_ini_text(server, login.with_init)); !ini)
        return base::failed(ini.error());
    prepare_socket_folder(paths);
    remove_file(paths.pid_file);
    return base::succeeded();
}

base::Result<std::unique_ptr<core::ChildProcess>> spawn_mariadbd(DatabaseServer& server)
{
    const core::MariadbPaths& paths = server.paths;
    core::ProcessRequest request;
    request.program = paths.server;
    request.args = {"--defaults-file=my.ini"};
    for (std::string& argument : core::mariadb_arguments(paths, server.internal_port.load()))
        request.args.push_back(std::move(argument));
    request.working_dir = paths.home;
    request.env_set = {own_temporary_folder(paths)};
    request.log_file = paths.home / "mariadbd.out";
    request.ledger = server.context.ledger;
    return server.context.spawner ? server.context.spawner->start(request) : core::start_process(request);
}

// How the wait for root's login ended.
struct Readiness {
    bool ready = false;
    bool second_try_worth = false;  // root's password was refused and no newer one works
    std::string probe_error;        // the last probe's failure; empty when none got as far
};

// Probes as root once mariadbd has written its pid file and listens, until the start time runs
// out or mariadbd ends. A refused login tries the password a change left behind, if any.
Readiness wait_until_ready(DatabaseServer& server, core::ChildProcess& child, const fs::path& probe_file,
                           const RootLogin& login)
{
    const core::MariadbPaths& paths = server.paths;
    const core::SecretStore& secrets = *server.context.secrets;
    Readiness readiness;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(server.context.start_seconds);
    while (std::chrono::steady_clock::now() < deadline && child.running()) {
        if (pid_file_names(paths.pid_file, child.pid()) && platform::connect_loopback(server.internal_port.load())) {
            readiness.probe_error.clear();
            const auto probed = probe(server, probe_file, login.password);
            if (probed) {
                readiness.ready = true;
                break;
            }
            readiness.probe_error = probed.error();
            if (!login.with_init && login_refused(readiness.probe_error)) {
                const std::string new_name = root_secret_name(server) + "-new";
                const auto fresh = secrets.read_secret(new_name);
                if (fresh && probe(server, probe_file, *fresh) &&
                    secrets.write_secret(root_secret_name(server), *fresh)) {
                    (void)secrets.delete_secret(new_name);
                    readiness.ready = true;
                    break;
                }
                readiness.second_try_worth = true;
                break;
            }
        }
        std::this_thread::sleep_for(200ms);
    }
    return readiness;
}

}  // namespace

std::string server_ini_text(const DatabaseServer& server, bool with_init_file)
{
    std::optional<core::MariadbSettings> settings;
    if (const auto config = core::load_config(core::config_path(server.context.data_folder))) {
        const auto all = core::read_mariadb_settings(*config, nullptr);
        if (const auto found = all.find(server.paths.series); found != all.end())
            settings = found->second;
    }
    return core::write_mariadb_ini(
        server.paths, server.internal_port.load(), with_init_file,
        core::collect_mariadb_lines(server.context.data_folder, server.paths.series, settings ? &*settings : nullptr));
}

std::string startup_error_excerpt(const DatabaseServer& server, std::uintmax_t log_size_before,
                                  const fs::path& console_output)
{
    std::error_code size_error;
    const std::uintmax_t size = fs::file_size(server.paths.error_log, size_error);
    std::string fresh;
    if (!size_error && size > log_size_before) {
        const auto tail = core::read_log_tail(server.paths.error_log, std::min(size - log_size_before, FreshLogBytes),
                                              core::TailStart::line_start);
        if (tail)
            fresh = tail->text;
    }
    const std::string kept = error_lines(fresh);
    if (!kept.empty())
        return kept;
    return core::quoted_log_tail(fresh.empty() ? console_output : server.paths.error_log, 800);
}

base::Result<void> init_data_dir(DatabaseServer& server)
{
    const core::MariadbPaths& paths = server.paths;
    remove_file(paths.installed_marker);
    if (exists_at_all(paths.datadir)) {
        if (const std::string database = user_database_in(paths.datadir); !database.empty())
            return base::failed("the MariaDB " + paths.series + " data folder " + core::path_to_utf8(paths.datadir) +
                                " was never fully set up but holds the database " + database +
                                "; Zephrakon keeps it as it is: move it away to start afresh");
        const fs::path aside = paths.datadir.string() + ".failed-" + std::to_string(time_in_100ns());
        std::error_code code;
        fs::rename(paths.datadir, aside, code);
        if (code)
            return base::failed("can't move the unfinished data folder aside: " + core::system_error_text(code));
    }
    core::ProcessRequest request;
    request.program = paths.install_db;
    // Linux: the install's own basedir, and so an absolute data folder (a relative one would be
    // taken from the basedir); root logs in with a password, and there is no test database.
    request.args = {"--no-defaults", "--auth-root-authentication-method=normal", "--skip-test-db",
                    "--basedir=" + core::path_to_utf8(paths.install), "--datadir=" + core::path_to_utf8(paths.datadir)};
    request.working_dir = paths.home;
    request.env_set = {own_temporary_folder(paths)};
    request.log_file = paths.home / "install.log";
    request.ledger = server.context.ledger;
    ZEPH_TRY(auto child, core::start_process(request));
    const auto code = child->wait(std::chrono::seconds(server.context.start_seconds));
    std::error_code ignored;
    const bool ok = code == 0u && fs::is_directory(paths.datadir / "mysql", ignored);
    if (!ok) {
        child->terminate();
        // The script's own advice fills its last lines: MariaDB's errors above it say what failed.
        const std::string errors =
            error_lines(core::read_file_limited(paths.home / "install.log", MaxLogBytes).value_or(""));
        return base::failed("setting up MariaDB " + paths.series + " failed: " +
                            (errors.empty() ? core::quoted_log_tail(paths.home / "install.log", 800) : errors));
    }
    if (auto marked = core::write_text_file(paths.installed_marker, "1\n"); !marked)
        return base::failed(marked.error());
    return base::succeeded();
}

void shutdown_server(DatabaseServer& server, core::ChildProcess& process)
{
    std::lock_guard guard(server.admin_lock);
    if (process.running()) {
        if (const auto password = server.context.secrets->read_secret(root_secret_name(server))) {
            // A refused request (root's password is being mended) has nothing to wait for.
            if (run_client_as_root(server, server.paths.admin, {"shutdown"}, *password, {}, ProbeSeconds))
                (void)process.wait(std::chrono::seconds(30));
        }
    }
    process.terminate();
}

base::Result<std::unique_ptr<core::ChildProcess>> start_mariadbd(DatabaseServer& server, bool second_try)
{
    const core::MariadbPaths& paths = server.paths;
    // Only a refused login may carry a cause out of here: the caller's second try depends on it.
    const auto login = root_login_for_start(server, second_try);
    if (!login)
        return base::failed(login.error());
    if (auto kept = keep_internal_port(server); !kept)
        return base::failed(kept.error());
    StartFiles files(server);
    if (auto written = write_start_files(server, *login, files); !written)
        return base::failed(written.error());
    rotate_error_log(paths);
    std::error_code ignored;
    const std::uintmax_t log_size = fs::file_size(paths.error_log, ignored);
    const std::uintmax_t log_before = ignored ? 0 : log_size;

    auto spawned = spawn_mariadbd(server);
    if (!spawned)
        return base::failed(spawned.error());
    std::unique_ptr<core::ChildProcess> child = std::move(*spawned);
    const fs::path probe_file = paths.home / ("probe-" + random_file_number() + ".sql");
    if (auto probe = core::write_sensitive_file(probe_file, "SELECT 1;\n"); !probe) {
        child->terminate();
        return base::failed(probe.error());
    }
    const Readiness readiness = wait_until_ready(server, *child, probe_file, *login);
    wipe_file(probe_file);
    if (login->with_init) {
        (void)core::write_text_file(paths.my_ini, server_ini_text(server, false));
    }
    if (readiness.ready) {
        if (login->with_init) {
            (void)core::write_text_file(root_password_marker(paths), "1\n");
        }
        return child;
    }
    base::Refusal refusal = base::failed(
        readiness.probe_error.empty() || !child->running()
            ? "mariadbd didn't start: " + startup_error_excerpt(server, log_before, paths.home / "mariadbd.out")
            : "root can't log in to MariaDB " + paths.series + ": " + readiness.probe_error);
    if (readiness.second_try_worth)
        refusal.cause = std::make_error_code(std::errc::permission_denied);
    shutdown_server(server, *child);
    return refusal;
}

}  // namespace zephrakon::service

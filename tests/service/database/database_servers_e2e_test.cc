// Servers on demand: the first connection to a series' public port sets its data folder up and
// starts mariadbd behind the relay; an idle server stops and the next connection starts it again.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/mariadb/mariadb_paths.h"
#include "core/settings/data_folder.h"
#include "platform/fs/descriptor_wait.h"
#include "platform/net/loopback_sockets.h"
#include "service/database/mariadb_start.h"
#include "tests/service/database/database_fixture.h"
#include "tests/support/debian_mariadb.h"
#include "tests/support/free_ports.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/thread_limit.h"
#include "tests/support/wait_until.h"

namespace zephrakon::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Adds no members and only gives the tests their suite name. GoogleTest builds a new fixture
// object for each TEST_F, so whatever a test changes in its members before start_service() holds
// for that test alone.
class DatabaseServersTest : public DatabaseFixture { };

// Follows one series through its whole cycle: sleeping, set up and started by a client, stopped
// when idle, started again by the next client. The order matters, as each step checks what the one
// before left behind.
TEST_F(DatabaseServersTest, FirstConnectionStartsTheServerAndAnIdleOneStops)
{
    start_service(1);
    const auto first = status();
    ASSERT_TRUE(first.is_object()) << service::servers_json(database->current_servers());
    EXPECT_EQ(first["state"], "sleeping");
    EXPECT_FALSE(first.contains("pid"));
    const std::uint16_t port = first["port"];
    EXPECT_EQ(root_password(), "");

    // The relay starts mariadbd while the client waits; root's password is made on the way.
    const auto answer = mariadb_query(port, "root", "not yet known", "SELECT 1");
    // Error 1045 is MariaDB's own "access denied". It proves that the client was held until a real
    // server answered; a refused or dropped connection would also give a nonzero exit code, but
    // another message.
    EXPECT_NE(answer.exit_code, 0);
    EXPECT_NE(answer.err.find("ERROR 1045"), std::string::npos) << answer.err;
    // Can be read only after the first connection, since the check above found it empty while
    // nothing had started.
    const std::string password = root_password();
    ASSERT_EQ(password.size(), 24u);
    const auto selected = mariadb_query(port, "root", password, "CREATE DATABASE kept; SELECT 1");
    EXPECT_EQ(selected.exit_code, 0) << selected.err;
    EXPECT_EQ(selected.out, "1\n");

    const auto paths = server()->paths;
    EXPECT_TRUE(fs::exists(paths.installed_marker));
    EXPECT_TRUE(fs::exists(paths.home / "root-password-set"));
    // The init file and the ini line naming it must both be gone after the set-up: MariaDB runs a
    // configured init-file at every start, so a leftover would be run again or be missed.
    EXPECT_FALSE(fs::exists(paths.init_file));
    const std::string ini = read_text(paths.my_ini);
    EXPECT_EQ(ini.find("init-file"), std::string::npos);
    EXPECT_EQ(ini.find('\r'), std::string::npos);
    // The port file holds the decimal number and one newline, so port 3310 is the five bytes
    // "3310" plus the line end.
    EXPECT_EQ(read_text(paths.home / "port"), std::to_string(port) + "\n");

    // Idle for a second: stopped, and the next connection starts it again with its data.
    ASSERT_TRUE(wait_until([&] { return status()["state"] == "sleeping"; }, 60s)) << status();
    EXPECT_FALSE(status().contains("pid"));
    // The password read before the stop still works and the database made then is listed, so the
    // second start neither repeated the set-up nor made a new password.
    const auto again = mariadb_query(port, "root", password, "SHOW DATABASES LIKE 'kept'");
    EXPECT_EQ(again.exit_code, 0) << again.err;
    EXPECT_EQ(again.out, "kept\n");
}

TEST_F(DatabaseServersTest, ReconcilesTheSettingsItsReaderHandsItRatherThanTheFile)
{
    // config.json names no project; the reader hands one that asks for Debian's series.
    {
        // Held only for this block, so the lock is free again before start_service() runs code
        // that may need it.
        std::lock_guard guard(versions_lock);
        versions["alpha"] = version;
    }
    core::AppConfig with_alpha = config;
    with_alpha.projects.push_back(core::Project{"alpha", projects_folder / "alpha", true, false, {}, {}});
    std::mutex lock;
    // The reader hands out a pointer to a const snapshot. The test later swaps the pointer instead
    // of editing the object, so a holder of the earlier snapshot never sees it change.
    auto handed = std::make_shared<const core::AppConfig>(with_alpha);  // guarded by lock
    int reads = 0;                                                      // guarded by lock
    read_config = [&]() -> base::Result<core::KeptConfig::Shared> {
        std::lock_guard guard(lock);
        ++reads;
        return handed;
    };
    start_service();
    EXPECT_EQ(status()["projects"], nlohmann::json::array({"alpha"})) << status();

    {
        // The block releases the lock before reconcile(): the reader locks this same std::mutex,
        // which one thread must not lock twice.
        std::lock_guard guard(lock);
        handed = std::make_shared<const core::AppConfig>(config);
    }
    database->reconcile();
    EXPECT_EQ(status()["projects"], nlohmann::json::array()) << status();
    std::lock_guard guard(lock);
    // At least one read for the start and one for the reconciliation. It is a lower bound because
    // the service's own rounds may read the settings too.
    EXPECT_GE(reads, 2);
}

TEST_F(DatabaseServersTest, PublicPortSurvivesARestartAndTheDataStays)
{
    start_service();
    const std::uint16_t port = status()["port"];
    // The lambda runs at once, so the password can be const although the server has to be started
    // first: until then there is none to read.
    const std::string password_before = [&] {
        std::string error;
        EXPECT_TRUE(kept(service::ensure_server_running(*server()), error)) << error;
        return root_password();
    }();
    // Made through the public port before the restart, so that finding it afterwards shows the
    // same data folder behind the same port.
    EXPECT_EQ(mariadb_query(port, "root", password_before, "CREATE DATABASE survives").exit_code, 0);
    start_service();  // the first service stops its server on the way out
    EXPECT_EQ(status()["port"], port);
    const auto listed = mariadb_query(port, "root", root_password(), "SHOW DATABASES LIKE 'survives'");
    EXPECT_EQ(listed.exit_code, 0) << listed.err;
    EXPECT_EQ(listed.out, "survives\n");
}

// A series keeps the port it was given, which its projects' settings name: while another program
// listens there it stays off (not on the next port), says why, and takes the port back later.
TEST_F(DatabaseServersTest, ASeriesWhosePortIsHeldStaysOffAndTakesItBackOnceFree)
{
    add_project("shop", version);
    start_service();
    base::Refusal refusal;
    const auto first = kept(database->project_database_login("shop", false), refusal);
    ASSERT_TRUE(first) << refusal.message;
    const std::uint16_t port = first->port;
    // Destroying the service gives up its public port; without this the test could not listen
    // there itself just below.
    database.reset();

    auto foreign = platform::listen_on_port(port);
    ASSERT_TRUE(foreign) << foreign.error();
    start_service();
    // A series that is off has no entry in the server list at all, which shows here as a JSON null
    // rather than as an object with some "off" state.
    EXPECT_EQ(status(), nullptr) << service::servers_json(database->current_servers());
    const std::string off = "MariaDB " + series + " is off: another program listens on its port " +
        std::to_string(port) +
        ", which its projects' settings name; it takes the port back once that program lets go "
        "of it";
    EXPECT_EQ(logged(), std::vector<std::string>{off});
    // Both kinds of login are refused with the very text that was logged, so a caller learns which
    // port is held instead of getting a login that leads to the other program.
    EXPECT_FALSE(kept(database->project_database_login("shop", false), refusal));
    EXPECT_EQ(refusal.code, "database_off");
    EXPECT_EQ(refusal.message, off);
    EXPECT_FALSE(kept(database->root_login(series), refusal));
    EXPECT_EQ(refusal.message, off);

    // Closes the foreign listener. Nothing calls reconcile() after this, so the wait below passes
    // only if the service notices the free port by itself.
    foreign->reset();
    ASSERT_TRUE(wait_until([&] { return status().is_object(); }, 30s));
    EXPECT_EQ(status()["port"], port);
    const auto again = kept(database->project_database_login("shop", false), refusal);
    ASSERT_TRUE(again) << refusal.message;
    EXPECT_EQ(again->port, port);
    // Port and password are those given out before the port was lost, so settings already written
    // for the project go on working.
    EXPECT_EQ(again->password, first->password);
    // Still exactly one line: neither the refused logins nor the repeated tries at the port logged
    // the reason again.
    EXPECT_EQ(logged(), std::vector<std::string>{off});
}

// A configured port another program holds: the series is served on its own port instead and
// shows the port it wants; with its own port held too, it stays off.
TEST_F(DatabaseServersTest, AHeldConfiguredPortFallsBackToTheSeriesOwnPortOnly)
{
    start_service();
    const std::uint16_t own = status()["port"];
    database.reset();
    const std::uint16_t wanted = free_ports(1)[0];
    auto holder = platform::listen_on_port(wanted);
    ASSERT_TRUE(holder) << holder.error();
    // Written while no service runs, so the next start_service() is the first to see the wanted
    // port.
    set_series_settings({{"port", wanted}});
    start_service();
    ASSERT_TRUE(status().is_object()) << service::servers_json(database->current_servers());
    EXPECT_EQ(status()["port"], own);
    // The two values differ on purpose: "port" is where clients reach the series now,
    // "port_wanted" is the configured one it could not get.
    EXPECT_EQ(status()["port_wanted"], wanted);
    database.reset();

    // The holder of the wanted port is still alive in this scope, so from here on both ports the
    // series could use are taken.
    auto own_holder = platform::listen_on_port(own);
    ASSERT_TRUE(own_holder) << own_holder.error();
    start_service();
    EXPECT_EQ(status(), nullptr) << service::servers_json(database->current_servers());
    EXPECT_EQ(logged(),
              std::vector<std::string>{"MariaDB " + series + " is off: another program listens on its port " +
                                       std::to_string(own) +
                                       ", which its projects' settings name; it takes the port back once "
                                       "that program lets go of it"});
}

// With an idle limit of one second, a server marked keep_running must still be running after two
// and a half.
TEST_F(DatabaseServersTest, KeepRunningAndOpenConnectionsHoldOffTheIdleStop)
{
    const auto ports = free_ports(1);
    set_series_settings({{"port", ports[0]}, {"keep_running", true}});
    start_service(1);
    ASSERT_EQ(status()["port"], ports[0]);
    EXPECT_EQ(status()["keep_running"], true);
    std::string error;
    ASSERT_TRUE(kept(service::ensure_server_running(*server()), error)) << error;
    // Taken before the wait, so that reaching it proves that the wait used its full time. The idle
    // limit passes well within that time, and a server that did stop would end the wait early and
    // fail the check.
    const auto deadline = std::chrono::steady_clock::now() + 2500ms;
    EXPECT_FALSE(wait_until([&] { return status()["state"] != "running"; }, 2500ms));
    EXPECT_GE(std::chrono::steady_clock::now(), deadline);
}

TEST_F(DatabaseServersTest, StopActionThenAConnectionStartsItAgain)
{
    start_service();
    const std::uint16_t port = status()["port"];
    std::string error;
    ASSERT_TRUE(kept(service::ensure_server_running(*server()), error)) << error;
    base::Refusal refusal;
    ASSERT_TRUE(kept(database->server_action(series, "stop"), refusal));
    // The state is polled because the action may return before the process has ended; connecting
    // too early could reach the server that is still going down.
    ASSERT_TRUE(wait_until([&] { return status()["state"] == "sleeping"; }, 60s));
    EXPECT_EQ(mariadb_query(port, "root", root_password(), "SELECT 1").out, "1\n");
    // An unknown action and an unknown series are refused with different codes: "pause" fails on
    // the parameter, while "9.9" with a valid action fails on the series.
    EXPECT_FALSE(kept(database->server_action(series, "pause"), refusal));
    EXPECT_EQ(refusal.code, "bad_params");
    EXPECT_EQ(refusal.message, "action is start, stop or restart");
    EXPECT_FALSE(kept(database->server_action("9.9", "start"), refusal));
    EXPECT_EQ(refusal.code, "not_installed");
    EXPECT_EQ(refusal.message,
              "MariaDB 9.9 isn't installed: download it in Settings → Runtimes (or: zeph install mariadb 9.9)");
}

// A series installed after the last reconciliation has its server after the next one, asked for
// before the supervise thread's next round (far off here); the listing alone doesn't reconcile.
TEST_F(DatabaseServersTest, ASeriesInstalledSinceTheLastReconciliationHasItsServerAfterTheNext)
{
    const auto runtimes = core::DataFolder(data.path()).runtimes();
    fs::remove_all(runtimes);
    // Set before start_service(), so that no round of the supervise thread can find the new series
    // and make the checks below pass without reconcile().
    reconcile_seconds = 3600;
    start_service();
    EXPECT_FALSE(database->series_databases(series).server.has_value());
    make_debian_mariadb_runtime(runtimes);
    EXPECT_FALSE(database->series_databases(series).server.has_value());
    database->reconcile();
    const auto listing = database->series_databases(series);
    ASSERT_TRUE(listing.server.has_value());
    EXPECT_EQ(listing.server->version, version);
    EXPECT_EQ(listing.server->state, service::ServerState::sleeping);
    EXPECT_EQ(status()["port"], listing.server->port) << "the server list has it too";
}

// A "mysql" folder alone counts as an interrupted set-up and may be moved aside, as the next test
// shows. The "shop" folder beside it may be somebody's data, so the start has to fail and leave
// everything in place.
TEST_F(DatabaseServersTest, AnUnmarkedDataFolderWithDatabasesIsKeptAndReported)
{
    start_service();
    const auto paths = server()->paths;
    fs::create_directories(paths.datadir / "mysql");
    fs::create_directories(paths.datadir / "shop");
    std::string error;
    EXPECT_FALSE(kept(service::ensure_server_running(*server()), error));
    EXPECT_EQ(error,
              "the MariaDB " + series + " data folder " + paths.datadir.string() +
                  " was never fully set up but holds the database shop; Zephrakon keeps it as it is: move it "
                  "away to start afresh");
    EXPECT_TRUE(fs::is_directory(paths.datadir / "shop"));
    EXPECT_EQ(status()["state"], "failed");
    // The state keeps the same text the failed start returned, so the list can show the reason
    // later without another try.
    EXPECT_EQ(status()["error"], error);
}

TEST_F(DatabaseServersTest, AnInterruptedSetUpIsMovedAsideAndDoneAgain)
{
    start_service();
    const auto paths = server()->paths;
    fs::create_directories(paths.datadir / "mysql");
    std::string error;
    ASSERT_TRUE(kept(service::ensure_server_running(*server()), error)) << error;
    bool moved = false;
    // The folder is moved, not deleted. Only the start of its name is compared, because what
    // follows the prefix differs from run to run.
    for (const auto& entry : fs::directory_iterator(paths.home))
        moved = moved || entry.path().filename().string().starts_with("data.failed-");
    EXPECT_TRUE(moved);
    EXPECT_TRUE(core::mariadb_initialized(paths));
}

// A change passes through two secrets: "root-new" holds the password being set, "root" the one in
// force. Afterwards only "root" may remain, whether the change ran through or was cut short and
// finished by the next start.
TEST_F(DatabaseServersTest, RootPasswordChangesWithStoreAndServerInStep)
{
    start_service();
    const std::uint16_t port = status()["port"];
    base::Refusal refusal;
    EXPECT_FALSE(kept(database->root_password_info(series), refusal));
    EXPECT_EQ(refusal.code, "no_password");
    EXPECT_EQ(refusal.message, "MariaDB " + series + " has no root password yet: it gets one the first time it starts");
    // Five characters, below the minimum of eight. The refusal must come before anything is
    // stored, or the pending secret would name a password MariaDB never got.
    EXPECT_FALSE(kept(database->set_root_password(series, "short"), refusal));
    EXPECT_EQ(refusal.code, "bad_params");
    EXPECT_EQ(refusal.message, "the password must be at least 8 characters long");

    // A change while the server sleeps starts it first.
    ASSERT_TRUE(kept(database->set_root_password(series, "Fresh-Pass-1"), refusal)) << refusal.message;
    EXPECT_EQ(root_password(), "Fresh-Pass-1");
    EXPECT_FALSE(secrets->read_secret("mariadb-" + series + "/root-new"));
    EXPECT_NE(mariadb_query(port, "root", "old", "SELECT 1").exit_code, 0);
    EXPECT_EQ(mariadb_query(port, "root", "Fresh-Pass-1", "SELECT 1").out, "1\n");

    // A change that MariaDB took but the store never finished: the next start finds "-new".
    ASSERT_EQ(mariadb_query(port, "root", "Fresh-Pass-1",
                            "ALTER USER 'root'@'localhost' IDENTIFIED BY 'Half-Done-2';"
                            "ALTER USER 'root'@'127.0.0.1' IDENTIFIED BY 'Half-Done-2';"
                            "ALTER USER 'root'@'::1' IDENTIFIED BY 'Half-Done-2'")
                  .exit_code,
              0);
    std::string error;
    // The store now disagrees with itself: "root" still says Fresh-Pass-1, which MariaDB no longer
    // takes, and "root-new" says Half-Done-2, which it does. The next start has to find out which
    // one works and make it "root".
    ASSERT_TRUE(test::kept(secrets->write_secret("mariadb-" + series + "/root-new", "Half-Done-2"), error));
    service::stop_server(*server(), false);  // its shutdown as root fails: the process is ended
    ASSERT_TRUE(kept(service::ensure_server_running(*server()), error)) << error;
    EXPECT_EQ(root_password(), "Half-Done-2");
    EXPECT_FALSE(secrets->read_secret("mariadb-" + series + "/root-new"));
    EXPECT_EQ(mariadb_query(port, "root", "Half-Done-2", "SELECT 1").out, "1\n");
}

TEST_F(DatabaseServersTest, ALostRootPasswordIsMadeAnewOnTheSecondTry)
{
    start_service();
    const std::uint16_t port = status()["port"];
    std::string error;
    ASSERT_TRUE(kept(service::ensure_server_running(*server()), error)) << error;
    // Stopped before the secret is overwritten, so the shutdown can still sign in as root with the
    // right password.
    service::stop_server(*server(), false);
    ASSERT_TRUE(test::kept(secrets->write_secret("mariadb-" + series + "/root", "not-what-mariadb-has"), error));
    ASSERT_TRUE(kept(service::ensure_server_running(*server()), error)) << error;
    const std::string password = root_password();
    // The wrong secret written above has 20 characters and a generated password has 24, so the
    // length alone shows that it was replaced.
    EXPECT_EQ(password.size(), 24u);
    EXPECT_EQ(mariadb_query(port, "root", password, "SELECT 1").out, "1\n");
}

TEST_F(DatabaseServersTest, RefusedCustomLineBecomesItsCommentInTheReadOnlyFinalIni)
{
    start_service();
    data.write("mariadb/" + series + "/custom.ini", "max_connections = 50\nbind-address = 0.0.0.0\n");
    base::Refusal refusal;
    const auto path = kept(database->final_ini(series), refusal);
    ASSERT_TRUE(path) << refusal.message;
    const std::string text = read_text(*path);
    // The first line comes back without the spaces around its equals sign. The second is replaced
    // by a comment giving only its number, so the refused address appears nowhere in the file, as
    // the next check confirms.
    EXPECT_NE(text.find("\n# Your own lines (custom.ini)\nmax_connections=50\n# Zephrakon left out line 2\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("0.0.0.0"), std::string::npos);
    EXPECT_NE(text.find("below is Zephrakon's own: projects connect to " + std::to_string(status()["port"].get<int>())),
              std::string::npos);
    struct stat info { };
    ASSERT_EQ(::stat(path->c_str(), &info), 0);
    // The mask covers the write bits of owner, group and others: mode 0444 gives 0, while 0644
    // would give 0200 and fail.
    EXPECT_EQ(info.st_mode & 0222, 0u);
    // Asking again rewrites the read-only file.
    EXPECT_TRUE(kept(database->final_ini(series), refusal));

    EXPECT_FALSE(kept(database->final_ini("9.9"), refusal));
    EXPECT_EQ(refusal.code, "not_installed");
    EXPECT_EQ(refusal.message, "MariaDB 9.9 isn't installed");

    // The server reads the kept line.
    std::string error;
    ASSERT_TRUE(kept(service::ensure_server_running(*server()), error)) << error;
    EXPECT_EQ(mariadb_query(status()["port"], "root", root_password(), "SELECT @@max_connections").out, "50\n");
}

TEST_F(DatabaseServersTest, AFailedStartsReasonIsReadFromALogOfAnySizeAndAGrownLogIsMovedAside)
{
    start_service();
    std::string error;
    ASSERT_TRUE(kept(service::ensure_server_running(*server()), error)) << error;
    service::stop_server(*server(), false);
    const fs::path log = server()->paths.error_log;
    {
        std::ofstream padding(log, std::ios::app);
        const std::string line = "2026-12-28 10:00:00 0 [Note] " + std::string(100, 'x') + "\n";
        // Each line is 29 + 100 + 1 = 130 bytes, so the loop writes 40330 lines, 5242900 bytes,
        // just past 5 MiB.
        for (std::size_t written = 0; written < 5 * 1024 * 1024; written += line.size())
            padding << line;
    }
    // Measured after the block above has closed its stream, since buffered lines would not count
    // yet. It marks where the lines of the made-up start begin.
    const std::uintmax_t before = fs::file_size(log);
    const std::string reason = "2026-12-28 10:00:01 0 [ERROR] mariadbd: unknown variable 'no_such_option=1'";
    {
        std::ofstream start(log, std::ios::app);
        start << "2026-12-28 10:00:01 0 [Note] Starting MariaDB\n"
              << reason << "\n"
              << "2026-12-28 10:00:01 0 [ERROR] Aborting\n";
    }
    // Reading from that offset, the excerpt skips the note and returns the first error line, not
    // the later "Aborting", which names no cause.
    EXPECT_EQ(service::startup_error_excerpt(*server(), before, data / "nowhere.out"), reason);

    // The next start moves the grown log aside first, so the server writes a fresh one.
    ASSERT_TRUE(kept(service::ensure_server_running(*server()), error)) << error;
    fs::path old = log;
    // Appends to the file name, so "x.log" would become "x.log.old"; the /= operator would name an
    // entry inside it instead.
    old += ".old";
    // Strictly greater, because the moved file holds the padding plus the lines added after it was
    // measured.
    EXPECT_GT(fs::file_size(old), before);
    EXPECT_LT(fs::file_size(log), 1024u * 1024u);
}

TEST_F(DatabaseServersTest, AClientNoThreadCanBeHadForIsClosedAndLoggedAndTheServerGoesOn)
{
    start_service();
    const std::uint16_t port = status()["port"];
    {
        // Set after start_service(), which needs threads of its own, and lifted at the end of this
        // block, so that the connections below can be served again.
        NoNewThreads limit;
        ASSERT_EQ(limit.failure(), "");
        auto client = platform::connect_loopback(port);
        ASSERT_TRUE(client);
        ASSERT_TRUE(wait_until([&] { return !logged().empty(); }, 30s));
        EXPECT_EQ(logged(),
                  std::vector<std::string>{"a connection to MariaDB " + series +
                                           " was closed: can't start a thread (Resource temporarily "
                                           "unavailable)"});
        // Closed without a byte: MariaDB's greeting would come first otherwise.
        ASSERT_EQ(platform::wait_descriptors({client->get()}, 30s), std::vector<std::size_t>{0});
        char byte = 0;
        // A descriptor is ready to read both when bytes wait and when the peer has closed; a read
        // of 0 bytes means the latter.
        EXPECT_EQ(::read(client->get(), &byte, 1), 0);
    }
    // The first client that gets through, so it also starts the server. Only after it is there a
    // root password for the last check to read.
    const auto answer = mariadb_query(port, "root", "not yet known", "SELECT 1");
    EXPECT_NE(answer.err.find("ERROR 1045"), std::string::npos) << answer.err;
    EXPECT_EQ(mariadb_query(port, "root", root_password(), "SELECT 1").out, "1\n");
}

}  // namespace
}  // namespace zephrakon::test

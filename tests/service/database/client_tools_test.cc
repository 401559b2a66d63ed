/*
 * Runs the client-program helpers against small shell scripts in a temporary folder, which makes
 * exit codes, output, arguments and environment easy to set and to read back. A test that needs a
 * client program writes its script with program(), starts it through run_client_tool or
 * run_sql_as_root, and compares the error text and the files left behind. The server record, the
 * secret store and the cancel flag belong to the fixture, so each test starts with new ones. The
 * last test needs no server and checks lookups in a port file and in a list of runtimes.
 */
#include "service/database/client_tools.h"

#include <atomic>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "core/mariadb/mariadb_paths.h"
#include "core/secrets/secret_store.h"
#include "service/database/database_service.h"
#include "service/database/dump_arguments.h"
#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace zephrakon::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A server record over a folder of stand-in programs; nothing listens and nothing runs.
class ClientToolsTest : public ::testing::Test {
protected:
    ClientToolsTest()
    {
        // The series folder, 11.4 for version 11.4.5, has to be on disk before a test lists it: a
        // directory_iterator throws on a missing folder.
        fs::create_directories(folder / "data" / "mariadb-11.4");
        service::ServerContext context;
        context.data_folder = folder.path();
        context.secrets = &secrets;
        context.internal_ports = std::make_shared<core::HeldPorts>();
        // Says yes to whatever port it is asked about, so the tests don't depend on which ports
        // are in use on the machine.
        context.port_check = [](std::uint16_t) { return true; };
        server = std::make_unique<service::DatabaseServer>(
            context, core::find_mariadb(folder / "install", "11.4.5", folder.path()), "11.4.5", 3306, 33100, nullptr);
    }

    // Writes the script under the same install folder the constructor gave find_mariadb, so
    // run_sql_as_root can find it without being handed the path. The owner's execute right is
    // needed to start it.
    fs::path program(const std::string& name, const std::string& script)
    {
        const fs::path path = folder.write("install/bin/" + name, "#!/bin/sh\n" + script);
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }

    // Looks at the folder's own entries only, not at its subfolders. The folder must exist, which
    // is why tests create their work folder before a run.
    [[nodiscard]] std::size_t leftover_logs(const fs::path& where) const
    {
        std::size_t count = 0;
        for (const auto& entry : fs::directory_iterator(where))
            count += entry.path().filename().string().starts_with("client-") ? 1 : 0;
        return count;
    }

    // The order of these members matters: secrets is built from folder, and server holds a pointer
    // to secrets. Destruction goes the other way round, so server goes first and the folder last.
    TempFolder folder;
    core::SecretStore secrets{folder / "secrets"};
    std::unique_ptr<service::DatabaseServer> server;
    // Atomic because a second thread sets it while run_client_tool is still working with it.
    std::atomic<bool> cancel{false};
    // The port here, 3306, differs on purpose from the server's 33100, so the arguments of a run
    // show which one is used.
    const core::DatabaseLogin login{3306, "shop", "shop", "pw"};
};

// Text that gives no number, or one too large, falls back to 1800, while a number below 1 is
// raised to 1. Leading blanks are skipped and reading stops at the first letter, so " 45abc" gives
// 45.
TEST_F(ClientToolsTest, ToolSecondsFromTheEnvironment)
{
    const struct {
        const char* name;
        std::optional<std::string> value;
        std::int64_t seconds;
    } rows[] = {
        {"unset", std::nullopt, 1800},
        {"letters", "abc", 1800},
        {"too large", "99999999999", 1800},
        {"zero", "0", 1},
        {"negative", "-5", 1},
        {"blank, digits, letters", " 45abc", 45},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EnvironmentGuard environment;
        if (row.value)
            environment.set("ZEPHRAKON_DB_TOOL_SECONDS", *row.value);
        else
            environment.unset("ZEPHRAKON_DB_TOOL_SECONDS");
        EXPECT_EQ(service::db_tool_seconds(), row.seconds);
    }
}

TEST_F(ClientToolsTest, FailureReportsTheTailOfTheOutput)
{
    const fs::path work = folder / "work";
    fs::create_directories(work);
    // Prints 1999 times x and a newline, 2000 bytes in all. The error keeps the last 600 x behind
    // "..." and drops the newline.
    const auto loud = program("mariadb-dump", "head -c 1999 /dev/zero | tr '\\0' x; echo; exit 1\n");
    const auto loud_run = service::run_client_tool(*server, loud, login, {}, work, {}, cancel);
    ASSERT_FALSE(loud_run);
    EXPECT_EQ(loud_run.error(), "mariadb-dump: ..." + std::string(600, 'x'));
    // A failing program that prints nothing leaves just its name and the colon; the exit code 3
    // isn't part of the text.
    const auto quiet = program("mariadb", "exit 3\n");
    const auto quiet_run = service::run_client_tool(*server, quiet, login, {}, work, {}, cancel);
    ASSERT_FALSE(quiet_run);
    EXPECT_EQ(quiet_run.error(), "mariadb: ");
    EXPECT_EQ(leftover_logs(work), 0u);
}

TEST_F(ClientToolsTest, ArgumentsAndEnvironmentOfARun)
{
    EnvironmentGuard environment;
    // Set in the test's own environment to see that it doesn't reach the program. The script's
    // ${MYSQL_HOST-unset} prints "unset" only if the variable is absent, not if it is merely
    // empty.
    environment.set("MYSQL_HOST", "elsewhere.example");
    const fs::path work = folder / "work";
    fs::create_directories(work);
    // Writing to $PWD and reading from work also proves that the program runs in the work folder.
    const auto echo = program("mariadb", "echo \"$@|$MYSQL_PWD|${MYSQL_HOST-unset}\" > \"$PWD/seen\"\n");
    const auto ran = service::run_client_tool(*server, echo, login, service::import_arguments(true), work, {}, cancel);
    ASSERT_TRUE(ran) << ran.error();
    // The password arrives in MYSQL_PWD and not among the arguments, where a process list would
    // show it. --no-defaults comes first because MariaDB's clients accept it only there.
    EXPECT_EQ(read_text(work / "seen"),
              "--no-defaults --protocol=TCP --host=127.0.0.1 --port=33100 --user=shop --batch --binary-mode --sandbox "
              "--local-infile=0 --default-character-set=utf8mb4 --force|pw|unset\n");
    EXPECT_EQ(service::dump_arguments("shop", "database.sql"),
              (std::vector<std::string>{"--single-transaction", "--triggers", "--routines", "--events", "--hex-blob",
                                        "--default-character-set=utf8mb4", "--result-file=database.sql", "shop"}));
}

TEST_F(ClientToolsTest, TimeLimitAndCancelEndTheProgram)
{
    EnvironmentGuard environment;
    environment.set("ZEPHRAKON_DB_TOOL_SECONDS", "1");
    const fs::path work = folder / "work";
    fs::create_directories(work);
    // exec puts sleep in the shell's place, so stopping the process stops the sleep itself and
    // leaves no child behind.
    const auto slow = program("mariadb-dump", "exec sleep 30\n");
    const auto timed_out = service::run_client_tool(*server, slow, login, {}, work, {}, cancel);
    ASSERT_FALSE(timed_out);
    EXPECT_EQ(timed_out.error(), "mariadb-dump didn't finish in 1 seconds and was stopped");

    // Without the one-second limit, the second run can be ended early only by the cancel flag.
    environment.unset("ZEPHRAKON_DB_TOOL_SECONDS");
    // Waits for a client- log as the sign that the run has begun. A log left by the timed-out run
    // would end this wait at once. After 10 seconds the flag is set anyway, so the test can't hang
    // here.
    std::thread canceller([&] {
        (void)wait_until([&] { return leftover_logs(work) > 0; }, 10s);
        cancel.store(true);
    });
    const auto cancelled = service::run_client_tool(*server, slow, login, {}, work, {}, cancel);
    // Joined before the first ASSERT, which may return from the test: destroying a thread that is
    // still joinable ends the whole process.
    canceller.join();
    ASSERT_FALSE(cancelled);
    EXPECT_EQ(cancelled.error(), "cancelled");
    EXPECT_EQ(leftover_logs(work), 0u);
}

TEST_F(ClientToolsTest, MissingProgramStartsNothing)
{
    const fs::path work = folder / "work";
    fs::create_directories(work);
    // No script was written, so the path the server record holds for the dump program leads to
    // nothing. The error names the install folder.
    const auto ran = service::run_client_tool(*server, server->paths.dump, login, {}, work, {}, cancel);
    ASSERT_FALSE(ran);
    EXPECT_EQ(ran.error(), "mariadb-dump is missing from " + (folder / "install").string());
    EXPECT_EQ(leftover_logs(work), 0u);
}

TEST_F(ClientToolsTest, SqlAsRootNeedsThePasswordAndLeavesNoQueryFile)
{
    // There is no mariadb script yet either, so the answer shows that the missing password is
    // reported ahead of the missing program.
    const auto without_password = service::run_sql_as_root(*server, "SELECT 1;\n");
    ASSERT_FALSE(without_password);
    EXPECT_EQ(without_password.error(), "root's password for MariaDB 11.4 is missing from the secure store");
    std::string error;
    ASSERT_TRUE(secrets.write_secret("mariadb-11.4/root", "rootpw", error));
    // Reads its input to the end, then prints both the new password and root's.
    program("mariadb", "cat > /dev/null; echo \"ERROR 1064 near 'IDENTIFIED BY 'p4ss'' at rootpw\"; exit 1\n");
    const auto echoed = service::run_sql_as_root(*server, "ALTER USER x IDENTIFIED BY 'p4ss';\n", {"p4ss"});
    ASSERT_FALSE(echoed);
    // Everything after IDENTIFIED BY becomes one row of asterisks, so the line's end with rootpw
    // disappears together with 'p4ss'.
    EXPECT_EQ(echoed.error(), "mariadb: ERROR 1064 near 'IDENTIFIED BY ********");
    for (const auto& entry : fs::directory_iterator(server->paths.home))
        EXPECT_FALSE(entry.path().filename().string().starts_with("query-")) << entry.path();
}

TEST_F(ClientToolsTest, LeftoversAreWipedWhenAServerIsMade)
{
    const fs::path home = folder / "data" / "mariadb-11.4";
    folder.write("data/mariadb-11.4/query-12.sql", "secret");
    folder.write("data/mariadb-11.4/probe-5.sql", "SELECT 1;\n");
    folder.write("data/mariadb-11.4/client-7.log", "kept");
    folder.write("data/mariadb-11.4/data/init.sql", "ALTER USER");
    // Called directly, since the fixture made its server before these files were written. It takes
    // query- and probe- files and the data folder's init.sql, but leaves the client- log.
    service::remove_query_leftovers(server->paths);
    EXPECT_FALSE(fs::exists(home / "query-12.sql"));
    EXPECT_FALSE(fs::exists(home / "probe-5.sql"));
    EXPECT_FALSE(fs::exists(home / "data" / "init.sql"));
    EXPECT_TRUE(fs::exists(home / "client-7.log"));
}

TEST(DatabaseLookups, PortFilesAndInstalledSeries)
{
    TempFolder folder;
    const struct {
        const char* name;
        std::string text;
        std::optional<std::uint16_t> port;
    } rows[] = {
        {"plain", "3307\n", 3307},        {"blank first", "  3308x", 3308},
        {"zero", "0\n", std::nullopt},    {"too large", "70000\n", std::nullopt},
        {"text", "port\n", std::nullopt}, {"longer than 32 bytes", "3309" + std::string(40, ' '), std::nullopt},
    };
    // Ports run from 1 to 65535, so 0 and 70000 give nothing. The last row starts with a good
    // number but is 44 bytes long, and is refused for its length.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        folder.write("port", row.text);
        EXPECT_EQ(service::read_port_file(folder.path()), row.port);
    }
    EXPECT_EQ(service::read_port_file(folder / "missing"), std::nullopt);

    // The php entry has the highest 11.4 version, so it would win if the runtime's name weren't
    // compared. The newest match is taken: "11" and "11.4" both give 11.4.5, while "11.4.2" gives
    // exactly that one.
    const std::vector<core::InstalledRuntime> installed{
        {"mariadb", "11.4.2", "", "", "", "", "/r/a"},
        {"mariadb", "11.4.5", "", "", "", "", "/r/b"},
        {"mariadb", "10.11.6", "", "", "", "", "/r/c"},
        {"php", "11.4.9", "", "", "", "", "/r/d"},
    };
    EXPECT_EQ(service::find_installed_mariadb(installed, "11.4")->version, "11.4.5");
    EXPECT_EQ(service::find_installed_mariadb(installed, "11.4.2")->version, "11.4.2");
    EXPECT_EQ(service::find_installed_mariadb(installed, "11")->version, "11.4.5");
    EXPECT_FALSE(service::find_installed_mariadb(installed, "12"));
    EXPECT_FALSE(service::find_installed_mariadb(installed, "x"));
}

}  // namespace
}  // namespace zephrakon::test

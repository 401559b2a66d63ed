// Project databases and logins on Debian's MariaDB: what a login may do, one password for two
// requests at once, drops, holds, and dumps and imports that round-trip rows.
#include <atomic>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "core/mariadb/mariadb_paths.h"
#include "tests/service/database/database_fixture.h"
#include "tests/support/debian_mariadb.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::test {
namespace {

namespace fs = std::filesystem;

// Adds a shortcut for tests in which getting the login is a step on the way and should succeed.
class DatabaseLoginsTest : public DatabaseFixture {
protected:
    core::DatabaseLogin login(const std::string& name)
    {
        base::Refusal refusal;
        auto result = kept(database->project_database_login(name, false), refusal);
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        // After a failure the caller goes on with an empty login.
        EXPECT_TRUE(result) << refusal.code << ": " << refusal.message;
        return result.value_or(core::DatabaseLogin{});
    }
};

TEST_F(DatabaseLoginsTest, ALoginOwnsItsDatabaseAndNothingElse)
{
    // One project names the full version and the other only the series, yet both end up on the
    // same server, as the listing below shows.
    add_project("shop-2024", version);
    add_project("blog", series);
    start_service();
    const auto shop = login("shop-2024");
    // The hyphen becomes an underscore in the database, the user and the secret's name: shop-2024
    // gives shop_2024.
    EXPECT_EQ(shop.database, "shop_2024");
    EXPECT_EQ(shop.user, "shop_2024");
    EXPECT_EQ(shop.password.size(), 24u);
    EXPECT_EQ(shop.port, status()["port"]);
    EXPECT_EQ(secrets->read_secret("mariadb-" + series + "/shop_2024").value_or(""), shop.password);
    const auto blog = login("blog");

    // Only the SELECT prints something, so the output "7" shows that creating, inserting and
    // reading all worked.
    const auto made = mariadb_query(shop.port, shop.user, shop.password,
                                    "CREATE TABLE shop_2024.items (id INT); INSERT INTO shop_2024.items VALUES (7); "
                                    "SELECT id FROM shop_2024.items");
    EXPECT_EQ(made.exit_code, 0) << made.err;
    EXPECT_EQ(made.out, "7\n");
    const struct {
        const char* name;
        std::string sql;
    } refused[] = {
        {"mysql.user", "SELECT User FROM mysql.user"},
        {"another project's database", "SELECT * FROM blog.x"},
        {"a new database", "CREATE DATABASE shop_2024x"},
        {"test database", "CREATE TABLE test.t (id INT)"},
    };
    // Makes the other project's table first, so the refused SELECT below is aimed at something
    // that exists.
    ASSERT_EQ(mariadb_query(blog.port, blog.user, blog.password, "CREATE TABLE blog.x (id INT)").exit_code, 0);
    for (const auto& row : refused) {
        SCOPED_TRACE(row.name);
        const auto run = mariadb_query(shop.port, shop.user, shop.password, row.sql);
        EXPECT_NE(run.exit_code, 0);
        // A non-zero exit code could also come from a failed connection or a typing error; the
        // word "denied" ties it to missing rights.
        EXPECT_NE(run.err.find("denied"), std::string::npos) << run.err;
    }
    const auto databases = mariadb_query(shop.port, shop.user, shop.password, "SHOW DATABASES");
    // information_schema is visible to every user, so the login's own database is the only real
    // one it sees.
    EXPECT_EQ(databases.out, "information_schema\nshop_2024\n");

    const auto listing = service::series_databases_json(database->series_databases(series));
    // The listing gives the projects' names, with the hyphen, not the names of their databases.
    EXPECT_EQ(listing["databases"], nlohmann::json({"shop-2024", "blog"}));
    EXPECT_EQ(listing["server"]["state"], "running");
}

TEST_F(DatabaseLoginsTest, TwoLoginsAtOnceGiveOnePassword)
{
    add_project("twin", version);
    start_service();
    core::DatabaseLogin first;
    core::DatabaseLogin second;
    // The other thread alone writes first, and it is read only after the join, so it needs no
    // lock.
    std::thread other([&] { first = login("twin"); });
    second = login("twin");
    other.join();
    // If each request made a password of its own, the later one would replace the earlier and one
    // caller would hold a login that no longer works.
    EXPECT_EQ(first.password, second.password);
    EXPECT_EQ(first.password.size(), 24u);
    EXPECT_EQ(mariadb_query(first.port, "twin", first.password, "SELECT 1").out, "1\n");

    // A secret deleted by hand: the next login makes a new password and resets the login to it.
    ASSERT_TRUE(secrets->delete_secret("mariadb-" + series + "/twin"));
    const auto renewed = login("twin");
    EXPECT_NE(renewed.password, first.password);
    // The old password has to stop working, which shows that the server's login was changed and
    // not just the stored secret.
    EXPECT_NE(mariadb_query(first.port, "twin", first.password, "SELECT 1").exit_code, 0);
    EXPECT_EQ(mariadb_query(first.port, "twin", renewed.password, "SELECT 1").out, "1\n");
}

TEST_F(DatabaseLoginsTest, RefusalsOfTheLogin)
{
    add_project("test", version);
    add_project("www-blog", version);
    add_project("plain", std::nullopt);
    add_project("moving", version);
    add_project("going", version);
    start_service();
    // Both kinds of hold refuse with the code "removing"; only the message tells a rename from a
    // removal.
    const auto renaming = database->hold_project("moving", service::HoldReason::renaming);
    const auto removing = database->hold_project("going", service::HoldReason::removing);
    const struct {
        const char* name;
        const char* code;
        std::string message;
    } rows[] = {
        {"nobody", "unknown_project", "there's no project called nobody"},
        {"plain", "no_database", "plain has no database in its zephrakon.json (add one with: zeph use mariadb 11.4)"},
        {"test", "reserved_name",
         "\"test\" is one of MariaDB's or shared sites' names; rename the project (zeph rename test <other name>)"},
        {"www-blog", "reserved_name",
         "\"www_blog\" is one of MariaDB's or shared sites' names; remove the project and add it again under another "
         "name (zeph remove www-blog, then zeph add --name <other name>; its database www_blog stays)"},
        {"moving", "removing", "moving is being renamed just now; try again in a moment"},
        {"going", "removing", "going is being removed from Zephrakon"},
    };
    // The reserved names are compared after the hyphen is replaced, so www-blog is refused as
    // www_blog.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new refusal for each row, so a code left from the row before can't satisfy the checks.
        base::Refusal refusal;
        EXPECT_FALSE(kept(database->project_database_login(row.name, false), refusal));
        EXPECT_EQ(refusal.code, row.code);
        EXPECT_EQ(refusal.message, row.message);
    }
    // The refusal comes before a password is stored, so a reserved name leaves no secret behind.
    EXPECT_FALSE(secrets->read_secret("mariadb-" + series + "/test"));
}

TEST_F(DatabaseLoginsTest, DropRemovesTheDatabaseItsLoginAndItsSecret)
{
    add_project("gone", version);
    add_project("never", version);
    start_service();
    const auto made = login("gone");
    ASSERT_EQ(mariadb_query(made.port, "gone", made.password, "CREATE TABLE gone.t (id INT)").exit_code, 0);
    base::Refusal refusal;
    // Projects stand in the order they were added: index 0 is "gone" and index 1 is "never", which
    // has had no login and so no database.
    auto dropped = kept(database->drop_project_database(config.projects[0]), refusal);
    ASSERT_TRUE(dropped) << refusal.message;
    // True means that a database was dropped; false, as for "never" below, that there was none.
    EXPECT_TRUE(*dropped);
    EXPECT_FALSE(secrets->read_secret("mariadb-" + series + "/gone"));
    EXPECT_NE(mariadb_query(made.port, "gone", made.password, "SELECT 1").exit_code, 0);
    // Asked as root, since the project's login is gone. SHOW DATABASES prints nothing without a
    // match and the count prints 0, so an output of just "0" proves that database and user are
    // both gone.
    const auto left = mariadb_query(made.port, "root", root_password(),
                                    "SHOW DATABASES LIKE 'gone'; SELECT COUNT(*) FROM mysql.user WHERE User = 'gone'");
    EXPECT_EQ(left.out, "0\n");

    // Never made: nothing to drop, no error.
    dropped = kept(database->drop_project_database(config.projects[1]), refusal);
    ASSERT_TRUE(dropped);
    EXPECT_FALSE(*dropped);
}

TEST_F(DatabaseLoginsTest, DumpAndImportRoundTripBinaryAndNonAsciiRows)
{
    add_project("vault", version);
    start_service();
    const auto made = login("vault");
    // The name has letters outside ASCII and the blob begins with a zero byte, so a wrong
    // character set or a dump that treats bytes as text would change the row.
    ASSERT_EQ(mariadb_query(made.port, "vault", made.password,
                            "CREATE TABLE vault.t (id INT, name VARCHAR(20), data BLOB);"
                            "INSERT INTO vault.t VALUES (1, 'Grüße ☃', UNHEX('00FF0A0D275C'))")
                  .exit_code,
              0);
    TempFolder work;
    std::atomic<bool> cancel{false};
    base::Refusal refusal;
    ASSERT_TRUE(kept(database->export_database("vault", work.path(), cancel), refusal)) << refusal.message;
    ASSERT_TRUE(fs::exists(work / "database.sql"));
    std::error_code ignored;
    // The client's log must be gone after a successful run too, as this folder belongs to the
    // caller.
    for (const auto& entry : fs::directory_iterator(work.path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("client-")) << entry.path();

    // With the table dropped, the rows read at the end can only come from the import.
    ASSERT_EQ(mariadb_query(made.port, "vault", made.password, "DROP TABLE vault.t").exit_code, 0);
    const std::string dump = read_text(work / "database.sql");
    // A dump of a single database doesn't say which one it belongs to, so the USE line in front is
    // what selects vault.
    work.write("main.sql", "USE `vault`;\n" + dump);
    auto warning = kept(database->import_database("vault", work / "main.sql", {}, cancel), refusal);
    ASSERT_TRUE(warning) << refusal.message;
    // An empty text means there was nothing to warn about; no second file was given here.
    EXPECT_EQ(*warning, "");
    const auto rows = mariadb_query(made.port, "vault", made.password, "SELECT id, name, HEX(data) FROM vault.t");
    EXPECT_EQ(rows.out, "1\tGrüße ☃\t00FF0A0D275C\n");

    // A failing statement stops the main import with the client's error line.
    work.write("bad.sql", "USE `vault`;\nSELECT * FROM missing_table;\n");
    EXPECT_FALSE(kept(database->import_database("vault", work / "bad.sql", {}, cancel), refusal));
    EXPECT_EQ(refusal.code, "database_failed");
    EXPECT_NE(refusal.message.find("ERROR 1146 (42S02) at line 2"), std::string::npos) << refusal.message;

    // A file's client commands can't reach the shell.
    work.write("shell.sql", "\\! touch escaped\n");
    // The import is refused as a whole; the command isn't just skipped.
    EXPECT_FALSE(kept(database->import_database("vault", work / "shell.sql", {}, cancel), refusal));
    EXPECT_FALSE(fs::exists(work / "escaped"));

    // Routines the login may not make are a warning, not a failure.
    work.write("ok.sql", "USE `vault`;\nSELECT 1;\n");
    // Naming root as the definer needs a right that the project's login lacks, which the server
    // answers with error 1227.
    work.write("extras.sql", "USE `vault`;\nCREATE DEFINER=`root`@`localhost` PROCEDURE p() SELECT 1;\n");
    // The same kind of client failure that refused bad.sql as the main file only gives a warning
    // when it comes from the second file.
    warning = kept(database->import_database("vault", work / "ok.sql", work / "extras.sql", cancel), refusal);
    ASSERT_TRUE(warning) << refusal.message;
    EXPECT_TRUE(warning->starts_with("some of its routines or events couldn't be made with the project's own login: "
                                     "mariadb: "))
        << *warning;
    EXPECT_NE(warning->find("ERROR 1227"), std::string::npos) << *warning;
}

TEST_F(DatabaseLoginsTest, FailingStatementsDontCarryThePasswordIntoTheError)
{
    add_project("leak", version);
    start_service();
    // A stored password with a NUL byte: the client refuses the statement and echoes it up to there.
    std::string error;
    // The length 14 is needed: 7 letters, the NUL and 6 letters. Without it the string would end
    // at the NUL and hold only "Visible".
    ASSERT_TRUE(
        test::kept(secrets->write_secret("mariadb-" + series + "/leak", std::string("Visible\0Secret", 14)), error));
    base::Refusal refusal;
    // The stored secret is used as it is, not replaced by a new password, so the NUL reaches the
    // statement.
    EXPECT_FALSE(kept(database->project_database_login("leak", false), refusal));
    EXPECT_EQ(refusal.code, "database_failed");
    // Proves that the failure is the client's complaint about the NUL. An unrelated error would
    // pass the checks below without having had a password to hide.
    EXPECT_NE(refusal.message.find("ASCII '\\0'"), std::string::npos) << refusal.message;
    EXPECT_EQ(refusal.message.find("Visible"), std::string::npos) << refusal.message;
    EXPECT_EQ(refusal.message.find("Secret"), std::string::npos) << refusal.message;
    // If root's password were missing, root_password() would be empty, and an empty text is found
    // at position 0, so this check would fail and not pass by accident.
    EXPECT_EQ(refusal.message.find(root_password()), std::string::npos) << refusal.message;
}

}  // namespace
}  // namespace zephrakon::test

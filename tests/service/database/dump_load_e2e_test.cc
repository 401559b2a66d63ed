// The databases of real applications go the way a backup and a restore take them: dumped by the
// service, split and checked as a restore does, and loaded back through the project's login,
// both parts, without a refusal or a warning, to the same dump as before.
#include <atomic>
#include <filesystem>

#include <gtest/gtest.h>

#include "core/backup/dump_splitter.h"
#include "tests/service/database/database_fixture.h"
#include "tests/support/debian_mariadb.h"
#include "tests/support/php_sites.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::test {
namespace {

namespace fs = std::filesystem;

// The texts a restore must take as data: quotes, escapes and what looks like comments or commands.
const char* const Texts[] = {"it's\nfine", "it's",       "c:\\temp\\",  "say \"hi\"",
                             "tab\there",  "-- no note", "/* open # x", "'; system id; \\! id; USE other; --"};

class DumpLoadTest : public DatabaseFixture {
protected:
    void SetUp() override
    {
        const std::string missing = missing_php_site_packages();
        if (!missing.empty())
            FAIL() << missing;
        DatabaseFixture::SetUp();
    }

    SiteDatabase site(const std::string& name)
    {
        base::Refusal refusal;
        const auto login = kept(database->project_database_login(name, false), refusal);
        EXPECT_TRUE(login) << refusal.code << ": " << refusal.message;
        return login ? SiteDatabase{login->port, login->database, login->user, login->password} : SiteDatabase{};
    }

    std::string dump_of(const std::string& name)
    {
        std::atomic<bool> cancel{false};
        base::Refusal refusal;
        fs::remove(work / "database.sql");
        EXPECT_TRUE(kept(database->export_database(name, work.path(), cancel), refusal)) << refusal.message;
        std::string text = read_text(work / "database.sql");
        // The last line says when the dump was made.
        return text.substr(0, text.rfind("-- Dump completed"));
    }

    // Splits the dump as a restore does, damages the database and loads both parts back; the
    // refusal or the warning, empty when there was none.
    std::string round_trip(const std::string& name, const std::string& damage)
    {
        const auto split = core::split_dump_file(work / "database.sql", work / "load.sql", work / "load-extras.sql",
                                                 site(name).database);
        if (!split)
            return "refused: " + split.error();
        const bool has_extras = *split;
        const SiteDatabase login = site(name);
        EXPECT_EQ(mariadb_query(login.port, login.user, login.password, damage).exit_code, 0);
        std::atomic<bool> cancel{false};
        const auto loaded = database->import_database(name, work / "load.sql",
                                                      has_extras ? work / "load-extras.sql" : fs::path(), cancel);
        if (!loaded)
            return "not loaded: " + loaded.error();
        return *loaded;
    }

    TempFolder work;
    TempFolder sites;
};

TEST_F(DumpLoadTest, WordPressMediaWikiAndATableOfTextsComeBackWhole)
{
    add_project("blog", version);
    add_project("wiki", version);
    add_project("notes", version);
    start_service();

    ASSERT_EQ(install_wordpress(sites / "blog", site("blog"), "http://blog.localhost:8080",
                                {{"It's here", "it's\nfine, \"quoted\" and c:\\temp"}, {"Second", "line\n\nbreaks"}}),
              "");
    ASSERT_EQ(install_mediawiki(sites / "wiki", site("wiki")), "");
    const SiteDatabase notes = site("notes");
    std::string fill = "CREATE TABLE notes.t (id INT PRIMARY KEY, body TEXT);";
    int id = 0;
    for (const char* text : Texts) {
        std::string hex;
        for (const char character : std::string(text)) {
            constexpr char Digits[] = "0123456789ABCDEF";
            hex += Digits[static_cast<unsigned char>(character) >> 4];
            hex += Digits[static_cast<unsigned char>(character) & 15];
        }
        fill +=
            "INSERT INTO notes.t VALUES (" + std::to_string(++id) + ", CONVERT(UNHEX('" + hex + "') USING utf8mb4));";
    }
    // Routines and events, one of them made under NO_BACKSLASH_ESCAPES with a backslash in its body.
    fill += "CREATE PROCEDURE notes.counted() SELECT COUNT(*) FROM notes.t;"
            "SET sql_mode = 'NO_BACKSLASH_ESCAPES';"
            "CREATE FUNCTION notes.folder() RETURNS TEXT DETERMINISTIC RETURN 'c:\\';"
            "SET sql_mode = DEFAULT;"
            "CREATE EVENT notes.tidy ON SCHEDULE EVERY 1 DAY DO DELETE FROM notes.t WHERE id < 0;"
            "CREATE TRIGGER notes.kept BEFORE INSERT ON notes.t FOR EACH ROW SET NEW.body = CONCAT(NEW.body, '');";
    const ProgramRun filled = mariadb_query(notes.port, notes.user, notes.password, fill);
    ASSERT_EQ(filled.exit_code, 0) << filled.err;

    const struct {
        const char* name;
        std::string damage;
    } rows[] = {
        {"blog", "DELETE FROM blog.wp_posts; DROP TABLE blog.wp_options"},
        {"wiki", "DROP TABLE wiki.page"},
        {"notes", "DELETE FROM notes.t; DROP PROCEDURE notes.counted; DROP EVENT notes.tidy"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string before = dump_of(row.name);
        ASSERT_NE(before.find("INSERT INTO"), std::string::npos);
        EXPECT_EQ(round_trip(row.name, row.damage), "");
        EXPECT_EQ(dump_of(row.name), before);
    }
    const ProgramRun called = mariadb_query(notes.port, notes.user, notes.password,
                                            "CALL notes.counted(); SELECT notes.folder(); SELECT body FROM notes.t "
                                            "WHERE id = 1");
    EXPECT_EQ(called.out, "8\nc:\\\\\nit's\\nfine\n") << called.err;
}

}  // namespace
}  // namespace zephrakon::test

// zeph backup, zeph restore and zeph add --from-backup against the real zephrakond with Debian's
// MariaDB installed as a runtime: a project with files, a .env, vendor/, a link and a database
// with rows is backed up, changed, restored, restored from a doctored dump, and copied.
#include <fstream>

#include <gtest/gtest.h>

#include "core/archives/zip_archive.h"
#include "tests/cli/backup_e2e_fixture.h"
#include "tests/support/archive_builder.h"
#include "tests/support/debian_mariadb.h"
#include "tests/support/wait_until.h"

namespace zephrakon::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;

using BackupCommandsTest = BackupE2eTest;

TEST_F(BackupCommandsTest, BackUpRestoreAndCopy)
{
    const fs::path zip = home / "saved/shop.zip";
    const ZephRun backed_up = zeph("backup shop --to " + zip.string());
    ASSERT_EQ(backed_up.code, 0u) << backed_up.err;
    EXPECT_NE(backed_up.out.find("Backed up shop: " + zip.string() + " ("), std::string::npos) << backed_up.out;
    // The project's files in byte order, without vendor/ and the link; the dump and the manifest last.
    EXPECT_EQ(member_names(zip),
              (std::vector<std::string>{".env", "index.php", "zephrakon.json", ".zephrakon/database.sql",
                                        "zephrakon-backup.json"}));
    EXPECT_FALSE(fs::exists(home / "saved/shop.zip.part"));

    // Files and rows change; the restore brings both back and keeps today's aside.
    home.write("sites/shop/index.php", "<?php echo 'second';");
    ASSERT_EQ(query("shop", "UPDATE t SET note = 'changed'; INSERT INTO t VALUES (2, 'new')"), "");
    const ZephRun restored = zeph("restore shop " + zip.string() + " --yes --no-install");
    ASSERT_EQ(restored.code, 0u) << restored.out << restored.err;
    EXPECT_NE(restored.out.find("shop is restored from the backup."), std::string::npos) << restored.out;
    // The dump's closing lines restore the settings its opening lines saved, in both parts' sessions.
    EXPECT_EQ(restored.out.find("Warning"), std::string::npos) << restored.out;
    EXPECT_EQ(read_text(home / "sites/shop/index.php"), "<?php echo 'first';");
    EXPECT_EQ(query("shop", "SELECT id, note FROM t"), "1\tit's first\n");
    EXPECT_NE(read_text(home / "sites/shop/.env").find("DB_PASSWORD="), std::string::npos);
    EXPECT_EQ(names_starting(home / "sites", "shop before restore ").size(), 1u);
    EXPECT_EQ(names_starting(home / "saved", "shop before restore ").size(), 1u);

    // A dump with a failing statement rolls everything back and says so.
    const std::string manifest = core::read_zip_member(zip, "zephrakon-backup.json", 65536).value().value();
    const fs::path failing = home / "saved/failing.zip";
    std::ofstream(failing, std::ios::binary)
        << build_zip({{"index.php", "<?php echo 'broken';"},
                      {".zephrakon/database.sql", "CREATE TABLE t (id INT);\nINSERT INTO no_such_table VALUES (1);\n"},
                      {"zephrakon-backup.json", manifest}});
    ASSERT_EQ(query("shop", "INSERT INTO t VALUES (3, 'kept')"), "");
    const ZephRun rolled_back = zeph("restore shop " + failing.string() + " --yes --no-install");
    EXPECT_EQ(rolled_back.code, 1u);
    EXPECT_NE(rolled_back.err.find("The restore failed: the database couldn't be loaded from the backup: "),
              std::string::npos)
        << rolled_back.err;
    EXPECT_NE(rolled_back.err.find("Today's files are back in place. Today's database was loaded back."),
              std::string::npos)
        << rolled_back.err;
    EXPECT_EQ(read_text(home / "sites/shop/index.php"), "<?php echo 'first';");
    EXPECT_EQ(query("shop", "SELECT id FROM t ORDER BY id"), "1\n3\n");

    // A dump holding a client command is refused and nothing changes.
    const fs::path commands = home / "saved/commands.zip";
    std::ofstream(commands, std::ios::binary)
        << build_zip({{".zephrakon/database.sql", "SELECT 1;\nsystem touch " + (home / "pwned").string() + "\n"},
                      {"zephrakon-backup.json", manifest}});
    const ZephRun refused = zeph("restore shop " + commands.string() + " --yes --database-only");
    EXPECT_EQ(refused.code, 1u);
    EXPECT_NE(refused.err.find("holds a command for the mariadb program itself (system)"), std::string::npos)
        << refused.err;
    EXPECT_FALSE(fs::exists(home / "pwned"));
    EXPECT_EQ(query("shop", "SELECT id FROM t ORDER BY id"), "1\n3\n");

    // A copy with its own database and login.
    const ZephRun copied = zeph("add --from-backup " + zip.string() + " --no-install");
    ASSERT_EQ(copied.code, 0u) << copied.out << copied.err;
    EXPECT_NE(copied.out.find("Added shop-copy from the backup."), std::string::npos) << copied.out;
    EXPECT_EQ(read_text(home / "sites/shop-copy/index.php"), "<?php echo 'first';");
    const json copy_login = call("databases.login", {{"name", "shop-copy"}});
    ASSERT_TRUE(copy_login.contains("result")) << copy_login;
    EXPECT_EQ(copy_login["result"]["database"], "shop_copy");
    EXPECT_EQ(mariadb_query(port, "shop_copy", copy_login["result"]["password"], "SELECT note FROM shop_copy.t").out,
              "it's first\n");
    const json listed = call("projects.list", json::object());
    bool served = false;
    for (const json& entry : listed["result"]["projects"])
        served = served || (entry["name"] == "shop-copy" && entry.value("on", false));
    EXPECT_TRUE(served) << listed;
    std::string answer;
    EXPECT_TRUE(wait_until([&] { return (answer = page("shop-copy")) == "first"; }, 120s)) << answer;
}

}  // namespace
}  // namespace zephrakon::test

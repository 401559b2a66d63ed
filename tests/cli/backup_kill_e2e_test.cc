// A zephrakond killed in the middle of a backup or of a restore's database load, against Debian's
// MariaDB: the next start leaves no partial archive, and puts today's files and rows back with
// the project switched on and the dump of today's database still kept.
#include <chrono>
#include <csignal>
#include <functional>
#include <random>

#include <gtest/gtest.h>

#include "tests/cli/backup_e2e_fixture.h"
#include "tests/support/wait_until.h"

namespace zephrakon::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;

// Rows enough that loading the dump takes a while: 2^18 rows of 200 bytes.
constexpr int Doublings = 18;
constexpr const char* BigTableRows = "262144";

class BackupKillTest : public BackupE2eTest {
protected:
    void SetUp() override
    {
        BackupE2eTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        std::string rows = "CREATE TABLE big (id INT PRIMARY KEY, filler TEXT); INSERT INTO big VALUES (1, "
                           "REPEAT('x', 200)); SET @n = 1;";
        for (int doubling = 0; doubling < Doublings; ++doubling)
            rows += " INSERT INTO big SELECT id + @n, filler FROM big; SET @n = @n * 2;";
        ASSERT_EQ(query("shop", rows), "");
        fs::create_directories(home / "saved");
    }

    void kill_service()
    {
        ASSERT_EQ(::kill(service->pid(), SIGKILL), 0);
        (void)service->wait_exit(20s);
        ASSERT_TRUE(service->ended());
    }

    // The job's status once it passes the test or has ended, whichever comes first; an empty
    // object when neither happened in time.
    json job_when(const json& id, const std::function<bool(const json&)>& test)
    {
        json status;
        const bool seen = wait_until(
            [&] {
                status = call("backup.get", {{"id", id}}).value("result", json());
                return status.is_object() && (status["state"] != "running" || test(status));
            },
            300s);
        if (!seen)
            ADD_FAILURE() << "the job's last status: " << status;
        return seen ? status : json::object();
    }
};

TEST_F(BackupKillTest, AKilledBackupLeavesNoPartialArchive)
{
    // Files that don't compress, so that packing them takes a while.
    std::mt19937 random(7);
    std::string block(256 * 1024, '\0');
    for (int file = 0; file < 200; ++file) {
        for (char& byte : block)
            byte = static_cast<char>(random());
        home.write("sites/shop/media/" + std::to_string(file) + ".bin", block);
    }
    const json started = call("backup.start", {{"name", "shop"}, {"to", (home / "saved/shop.zip").string()}});
    ASSERT_TRUE(started.contains("result")) << started;
    const json packing = job_when(started["result"]["job"], [](const json& status) {
        return status["step"] == "Packing the files…" && status["files"].get<std::uint64_t>() > 0;
    });
    ASSERT_EQ(packing.value("state", ""), "running") << packing;
    EXPECT_FALSE(names_starting(home / "saved", "shop.zip").empty());
    kill_service();

    ASSERT_NO_FATAL_FAILURE(start_service());
    ASSERT_NO_FATAL_FAILURE(start_database());
    EXPECT_EQ(names_starting(home / "saved", "shop.zip"), std::vector<std::string>{});
    EXPECT_EQ(read_text(home / "sites/shop/index.php"), "<?php echo 'first';");
    EXPECT_EQ(query("shop", "SELECT COUNT(*) FROM big; SELECT note FROM t"),
              std::string(BigTableRows) + "\nit's first\n");
}

TEST_F(BackupKillTest, AKilledRestoreLoadGetsTodaysFilesAndRowsBack)
{
    const fs::path zip = home / "saved/shop.zip";
    const json backed_up = call("backup.start", {{"name", "shop"}, {"to", zip.string()}});
    ASSERT_TRUE(backed_up.contains("result")) << backed_up;
    const json made = job_when(backed_up["result"]["job"], [](const json&) { return false; });
    ASSERT_EQ(made.value("state", ""), "done") << made;

    // Today: other files and rows.
    home.write("sites/shop/index.php", "<?php echo 'second';");
    ASSERT_EQ(query("shop", "UPDATE t SET note = 'today'; DELETE FROM big WHERE id > 10"), "");
    const json restore = call("backup.restore", {{"name", "shop"}, {"file", zip.string()}, {"install", false}});
    ASSERT_TRUE(restore.contains("result")) << restore;
    // Caught while the client inserts the backup's rows into the project's database.
    const json loading = job_when(restore["result"]["job"], [&](const json& status) {
        return status["database"] == "loading" &&
            query("shop", "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE INFO LIKE 'INSERT INTO `big`%'") !=
            "0\n";
    });
    ASSERT_EQ(loading.value("state", ""), "running") << loading;
    kill_service();

    ASSERT_NO_FATAL_FAILURE(start_service());
    // The next start finishes what the restore left off the start-up's path.
    ASSERT_TRUE(wait_until([&] { return fs::is_empty(data / "state/backup-leftovers"); }, 120s));
    ASSERT_NO_FATAL_FAILURE(start_database());
    EXPECT_EQ(read_text(home / "sites/shop/index.php"), "<?php echo 'second';");
    EXPECT_EQ(names_starting(home / "sites", "shop"), std::vector<std::string>{"shop"});
    EXPECT_EQ(names_starting(home / "sites", ".zeph"), std::vector<std::string>{});
    EXPECT_EQ(query("shop", "SELECT COUNT(*) FROM big; SELECT note FROM t"), "10\ntoday\n");
    const auto kept = names_starting(home / "saved", "shop before restore ");
    ASSERT_EQ(kept.size(), 1u);
    const json listed = call("projects.list", json::object());
    bool on = false;
    for (const json& entry : listed["result"]["projects"])
        on = on || (entry["name"] == "shop" && entry.value("on", false));
    EXPECT_TRUE(on) << listed;
    EXPECT_NE(read_text(data / "logs/zephrakond.log")
                  .find("Zephrakon was stopped while it loaded shop's database from a backup: its database before "
                        "the restore was loaded back from " +
                        (home / "saved" / kept[0]).string()),
              std::string::npos)
        << read_text(data / "logs/zephrakond.log");
}

}  // namespace
}  // namespace zephrakon::test

// Backup jobs driven from zeph and the channel against the real service: Ctrl+C while the files
// are packed leaves no archive and no partial one, and a third backup while two run is refused.
#include <chrono>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/cli/backup_e2e_fixture.h"
#include "tests/support/wait_until.h"

namespace zephrakon::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;

class BackupJobsTest : public BackupE2eTest {
protected:
    // A file whose packing would take minutes, so a job is caught at it and a stop must be heard
    // inside it: sparse, so it takes no room on disk, and read as zeros.
    void make_slow(const fs::path& folder)
    {
        const fs::path file = folder / "zeros.bin";
        {
            std::ofstream{file};
        }
        fs::resize_file(file, std::uintmax_t(64) << 30);
    }

    void add_project(const std::string& name)
    {
        home.write("sites/" + name + "/index.html", name);
        make_slow(home / "sites" / name);
        const json added = call("projects.add", {{"name", name}, {"path", (home / "sites" / name).string()}});
        ASSERT_TRUE(added.contains("result")) << added;
    }

    json job(std::int64_t id) { return call("backup.get", {{"id", id}}).value("result", json::object()); }

    bool packing(std::int64_t id) { return job(id).value("step", "") == "Packing the files…"; }

    std::int64_t start_backup(const std::string& name)
    {
        const json started =
            call("backup.start", {{"name", name}, {"to", (home / "saved" / (name + ".zip")).string()}});
        EXPECT_TRUE(started.contains("result")) << started;
        return started.contains("result") ? started["result"].value("job", std::int64_t(0)) : 0;
    }
};

TEST_F(BackupJobsTest, CtrlCWhilePackingLeavesNoArchive)
{
    make_slow(home / "sites/shop");
    const fs::path zip = home / "saved/shop.zip";
    RunningZeph backing_up = start_zeph("backup shop --to " + zip.string());
    // The first job of a fresh service has id 1.
    ASSERT_TRUE(wait_until([&] { return packing(1); }, 60s)) << job(1);
    backing_up.interrupt();
    const ZephRun cancelled = backing_up.finish();
    EXPECT_EQ(cancelled.code, 130u) << cancelled.out << cancelled.err;
    EXPECT_NE(cancelled.out.find("Backup cancelled; nothing was saved."), std::string::npos) << cancelled.out;
    EXPECT_EQ(job(1).value("state", ""), "cancelled") << job(1);
    EXPECT_FALSE(fs::exists(zip));
    EXPECT_EQ(names_starting(home / "saved", "shop.zip"), std::vector<std::string>{});
    EXPECT_EQ(names_starting(data / "backups", "job-"), std::vector<std::string>{});
}

TEST_F(BackupJobsTest, AThirdBackupWhileTwoRunIsRefused)
{
    make_slow(home / "sites/shop");
    ASSERT_NO_FATAL_FAILURE(add_project("blog"));
    ASSERT_NO_FATAL_FAILURE(add_project("wiki"));
    const std::int64_t shop = start_backup("shop");
    const std::int64_t blog = start_backup("blog");
    ASSERT_TRUE(wait_until([&] { return packing(shop) && packing(blog); }, 60s)) << job(shop) << job(blog);

    const ZephRun third = zeph("backup wiki --to " + (home / "saved/wiki.zip").string());
    EXPECT_EQ(third.code, 1u);
    EXPECT_NE(third.err.find("two backups are already running; try again when one is done"), std::string::npos)
        << third.out << third.err;
    const json again = call("backup.start", {{"name", "shop"}, {"to", (home / "saved/again.zip").string()}});
    EXPECT_EQ(again.value("error", json::object()).value("message", ""),
              "shop is being backed up or restored; try again when that's done")
        << again;

    for (const std::int64_t id : {shop, blog})
        EXPECT_EQ(call("backup.cancel", {{"id", id}}).value("result", json()).dump(), "{\"cancelled\":true}");
    EXPECT_TRUE(wait_until(
        [&] { return job(shop).value("state", "") == "cancelled" && job(blog).value("state", "") == "cancelled"; },
        60s));
    EXPECT_EQ(names_starting(home / "saved", ""), std::vector<std::string>{});
}

}  // namespace
}  // namespace zephrakon::test

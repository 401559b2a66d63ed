/*
 * Calls the backup request handlers directly, with no channel in between, on a Service wired over
 * a temporary data folder. Answers and refusals both come back from call() as JSON, so a table row
 * can expect either. The tests cover the parameter checks, the name proposed for a restored copy
 * and a FIFO given in place of a zip. Where a project is needed, the test writes config.json
 * itself before its first request.
 */
#include "service/host/requests/backup_requests.h"

#include <atomic>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/secrets/secret_names.h"
#include "service/host/service.h"
#include "service/host/wiring/backup_wiring.h"
#include "service/host/wiring/database_wiring.h"
#include "service/host/wiring/registry_wiring.h"
#include "tests/support/archive_builder.h"
#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace zephrakon::service {
using namespace core;
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A service with a registry, a database side that has started no server and the backup service
// over a temporary data folder; no web front.
class BackupRequestsTest : public ::testing::Test {
protected:
    // The environment is changed before anything is wired, so that a lookup of HOME or the XDG
    // folders during wiring can't lead to the real user's files.
    BackupRequestsTest()
    {
        fs::create_directories(temp_ / "data");
        fs::create_directories(temp_ / "home");
        environment_.set("HOME", (temp_ / "home").string());
        environment_.unset("XDG_DATA_HOME");
        environment_.unset("XDG_CONFIG_HOME");
        make_registry(service_, temp_ / "data");
        // Set before the database and backup sides are made, since both are wired from this same
        // service.
        service_.secrets = std::make_unique<SecretStore>(secrets_dir(temp_ / "data"));
        make_database_front(service_, temp_ / "data");
        make_backups(service_, temp_ / "data");
        service_.data_folder = temp_ / "data";
    }

    // A refusal becomes an object with its code and message, and whatever the handler had already
    // put in `result` is dropped.
    json call(std::optional<base::Refusal> (*handler)(Service&, const json&, json&), const json& params)
    {
        json result = json::object();
        if (const auto refusal = handler(service_, params, result))
            return {{"code", refusal->code}, {"message", refusal->message}};
        return result;
    }

    zephrakon::test::TempFolder temp_;
    zephrakon::test::EnvironmentGuard environment_;
    // Declared last, so it is destroyed while the temporary folder and the changed environment are
    // still in place.
    Service service_;
};

TEST_F(BackupRequestsTest, ParametersAreCheckedInOrder)
{
    const json bad_id = {{"code", "bad_params"}, {"message", "a job id is needed"}};
    const json bad_wait = {{"code", "bad_params"}, {"message", "wait_ms is a number of milliseconds up to 5000"}};
    struct Row {
        const char* name;
        std::optional<base::Refusal> (*handler)(Service&, const json&, json&);
        json params;
        json expected;
    };
    // No job or project exists here, so unknown_job and unknown_project show that the parameters
    // themselves passed. Job 3 with a bad `install` gets bad_params, which puts that check before
    // the job lookup. For wait_ms, 5000 is accepted and goes on to the lookup, while 5001 is
    // refused. Cancelling an unknown job isn't a refusal: it answers false.
    const Row rows[] = {
        {"a string id", backup_get_request, {{"id", "3"}}, bad_id},
        {"a fraction", backup_get_request, {{"id", 3.5}}, bad_id},
        {"an unknown job", backup_get_request, {{"id", 3}}, {{"code", "unknown_job"}, {"message", "there's no job 3"}}},
        {"install before the id",
         backup_get_request,
         {{"id", 3}, {"install", "yes"}},
         {{"code", "bad_params"}, {"message", "install is true or false"}}},
        {"cancel of an unknown job", backup_cancel_request, {{"id", 3}}, {{"cancelled", false}}},
        {"a negative wait", backup_get_request, {{"id", 3}, {"wait_ms", -1}}, bad_wait},
        {"a wait past five seconds", backup_get_request, {{"id", 3}, {"wait_ms", 5001}}, bad_wait},
        {"a wait as text", backup_get_request, {{"id", 3}, {"wait_ms", "250"}}, bad_wait},
        {"a fraction of a wait", backup_get_request, {{"id", 3}, {"wait_ms", 2.5}}, bad_wait},
        {"a wait for an unknown job",
         backup_get_request,
         {{"id", 3}, {"wait_ms", 5000}},
         {{"code", "unknown_job"}, {"message", "there's no job 3"}}},
        {"leave_out as one string",
         backup_start_request,
         {{"name", "shop"}, {"to", "/b.zip"}, {"leave_out", "vendor"}},
         {{"code", "bad_params"}, {"message", "leave_out is a list of folders"}}},
        {"leave_out with a number",
         backup_start_request,
         {{"name", "shop"}, {"to", "/b.zip"}, {"leave_out", {"vendor", 1}}},
         {{"code", "bad_params"}, {"message", "leave_out is a list of folders"}}},
        {"an unknown project",
         backup_start_request,
         {{"name", "shop"}, {"to", "/b.zip"}},
         {{"code", "unknown_project"}, {"message", "there's no project called shop"}}},
        {"a relative backup",
         backup_inspect_request,
         {{"file", "b.zip"}},
         {{"code", "bad_params"}, {"message", "the backup must be named with its full path"}}},
        {"no projects folder needed to plan",
         backup_plan_request,
         {{"name", "shop"}},
         {{"code", "unknown_project"}, {"message", "there's no project called shop"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(call(row.handler, row.params), row.expected);
    }
}

TEST_F(BackupRequestsTest, InspectProposesAFreeCopyName)
{
    fs::create_directories(temp_ / "sites/shop");
    // Only a folder, with no project of that name, yet it must count as taken. With shop also in
    // use, the first free name is shop-copy-2.
    fs::create_directories(temp_ / "sites/shop-copy");
    // The extra braces around the project make `projects` an array with one object in it.
    json settings = {{"projects_dir", (temp_ / "sites").string()},
                     {"projects", {{{"name", "shop"}, {"path", (temp_ / "sites/shop").string()}}}}};
    std::ofstream(temp_ / "data/config.json") << settings.dump();
    const fs::path zip = temp_ / "b.zip";
    // The stream is a temporary that closes at the end of the statement, so the zip is complete
    // before inspect opens it.
    std::ofstream(zip, std::ios::binary) << zephrakon::test::build_zip(
        {{"zephrakon-backup.json", R"({"format": 1, "name": "shop", "date": "2026-12-20 09:05"})"}});
    const json inspected = call(backup_inspect_request, {{"file", zip.string()}});
    EXPECT_EQ(inspected["name"], "shop");
    EXPECT_EQ(inspected["made_here"], false);
    EXPECT_EQ(inspected["new_name"], "shop-copy-2");
    EXPECT_EQ(inspected["new_folder"], (temp_ / "sites/shop-copy-2").string());
    EXPECT_EQ(inspected["bytes"], fs::file_size(zip));
    EXPECT_FALSE(inspected.contains("seal"));
}

// Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody does
// here. A handler that opens the file plainly would hang, so each request runs in its own thread
// under a time limit.
TEST_F(BackupRequestsTest, AFifoIsRefusedWithoutWaitingForAWriter)
{
    json settings = {{"projects_dir", (temp_ / "sites").string()},
                     {"projects", {{{"name", "shop"}, {"path", (temp_ / "sites/shop").string()}}}}};
    fs::create_directories(temp_ / "sites/shop");
    std::ofstream(temp_ / "data/config.json") << settings.dump();
    // Has the .zip ending, so that the refusal is about the kind of file and not about its name.
    const fs::path fifo = temp_ / "b.zip";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string not_a_file = "can't read " + fifo.string() + ": it isn't a regular file";
    struct Row {
        const char* name;
        std::optional<base::Refusal> (*handler)(Service&, const json&, json&);
        json params;
        json expected;
    };
    const Row rows[] = {
        {"inspect",
         backup_inspect_request,
         {{"file", fifo.string()}},
         {{"code", "not_a_backup"}, {"message", not_a_file}}},
        {"a new project without a name",
         projects_from_backup_request,
         {{"file", fifo.string()}},
         {{"code", "not_a_backup"}, {"message", not_a_file}}},
        {"restore",
         backup_restore_request,
         {{"name", "shop"}, {"file", fifo.string()}},
         {{"code", "bad_params"}, {"message", "the backup must be an existing .zip file, named with its full path"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // `answer` is written before this flag is set and read only after the join, so the two
        // threads never use it at the same time.
        std::atomic<bool> answered{false};
        json answer;
        std::thread caller([&] {
            answer = call(row.handler, row.params);
            answered = true;
        });
        const bool in_time = zephrakon::test::wait_until([&] { return answered.load(); }, std::chrono::seconds(10));
        if (!in_time) {
            // A writer lets the waiting open go on, so that the thread can be joined.
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            // With O_NONBLOCK the open fails at once when no reader is waiting, so this thread
            // can't get stuck too; then there is nothing to close.
            if (writer >= 0)
                ::close(writer);
        }
        // Joined before any check, on both paths, because destroying a std::thread that is still
        // joinable ends the program.
        caller.join();
        EXPECT_TRUE(in_time) << "the request waited in open()";
        // A late answer came only after the writer's help, so comparing it would just add a second
        // failure to the one above.
        if (in_time) {
            EXPECT_EQ(answer, row.expected);
        }
    }
}

}  // namespace
}  // namespace zephrakon::service

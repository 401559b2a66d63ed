/*
 * Runs the zeph program and raw channel requests against a live service of each test's own, and
 * compares what is printed, what the service saved and what lies on disk. The fixture starts the
 * service and hands every zeph run the same instance, data folder and HOME, while call() skips the
 * command line and saved() loads the settings file directly. Tests also write logs, certificates
 * and project files straight into those folders between commands, so the order of the steps is
 * part of what they test.
 */
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "core/processes/child_process.h"
#include "core/settings/config_file.h"
#include "tests/support/channel_calls.h"
#include "tests/support/service_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"
#include "tests/support/zeph_run.h"

namespace zephrakon::cli {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test::ZephRun;

// A real zephrakond with a private instance, data folder and HOME, and zeph run against it.
class ProjectCommandsTest : public ::testing::Test {
protected:
    // service_ is constructed in the initializer list, before the body makes the home and scratch
    // folders; only the commands that follow can count on both being there.
    ProjectCommandsTest()
        : service_(test::ServiceOptions{
              test::unique_instance_value("projects"), temp_ / "data", {}, {{"HOME", (temp_ / "home").string()}}, {}})
    {
        fs::create_directories(temp_ / "home");
        fs::create_directories(temp_ / "scratch");
        // A constructor can't use the ASSERT macros, which return from the function, so a service
        // that isn't ready is reported by an exception and the test body never runs.
        if (!service_.wait_ready())
            throw std::runtime_error("the service didn't come up: " + service_.error_output());
    }

    // The body of the destructor runs before any member is destroyed, so the data folder is still
    // in place while the service is asked to stop.
    ~ProjectCommandsTest() override { (void)zeph({"service", "stop"}); }

    // Runs the built zeph in `folder` (the scratch folder when empty).
    ZephRun zeph(const std::vector<std::string>& words, const fs::path& folder = {})
    {
        std::string arguments;
        // Each word is quoted on its own, so a path such as "sites/My Shop" or one with a
        // backslash reaches zeph as one unchanged argument.
        for (const auto& word : words)
            arguments += " " + core::shell_quote(word);
        return test::run_zeph(temp_ / "scratch", folder.empty() ? temp_ / "scratch" : folder, arguments,
                              {{"ZEPHRAKON_INSTANCE", service_instance_value()},
                               {"ZEPHRAKON_DATA_DIR", (temp_ / "data").string()},
                               {"HOME", (temp_ / "home").string()}});
    }

    // ZEPHRAKON_INSTANCE takes the bare value while the service reports its full name, so the
    // prefix is cut off: "zephrakond-abc" gives "abc". The name must start with that prefix.
    std::string service_instance_value() const { return service_.instance().substr(std::string("zephrakond-").size()); }

    // Makes an empty project folder under sites and returns its path. Calling it again for the
    // same name is harmless, since an existing folder is accepted.
    fs::path site(const std::string& name)
    {
        const auto folder = temp_ / "sites" / name;
        fs::create_directories(folder);
        return folder;
    }

    // Opens a connection of its own for each request, so the id can stay 1 and two threads can
    // call it at the same time. Without a reply it returns a null value, in which contains() finds
    // nothing.
    nlohmann::json call(const std::string& method, const nlohmann::json& params)
    {
        auto connection = test::connect_served(service_.instance());
        const nlohmann::json request{{"v", 1}, {"id", 1}, {"method", method}, {"params", params}};
        auto reply = test::round_trip(connection, request.dump());
        return reply.value_or(nlohmann::json());
    }

    // Reads the settings from disk, not from the service's memory. A file that can't be loaded is
    // recorded as a failure and gives default settings, so the caller's later checks still run.
    [[nodiscard]] core::AppConfig saved()
    {
        auto settings = core::load_config(core::config_path(temp_ / "data"));
        EXPECT_TRUE(settings) << settings.error();
        return settings ? std::move(*settings) : core::AppConfig{};
    }

    // temp_ has to stay ahead of service_: members are built in this order and the service's
    // options use temp_, and on the way out the service goes before its folder is deleted.
    test::TempFolder temp_;
    test::ServiceProcess service_;
};

TEST_F(ProjectCommandsTest, AddListStartStopAndUse)
{
    const auto first = zeph({"add", site("My Shop").string()});
    EXPECT_EQ(first.code, 0u) << first.err;
    EXPECT_EQ(first.out, "Added my-shop (" + (temp_ / "sites/My Shop").string() + ").\n");
    // Without a path, add takes the folder it runs in. "my_shop" turns into the name my-shop just
    // as "My Shop" did, and as that is taken the project becomes my-shop-2.
    const auto second = zeph({"add", "--json"}, site("my_shop"));
    EXPECT_EQ(second.code, 0u) << second.err;
    EXPECT_EQ(nlohmann::json::parse(second.out)["name"], "my-shop-2");
    // A name that clashes gets a number, but a folder that is already a project is refused.
    const auto again = zeph({"add", (temp_ / "sites/my_shop").string()});
    EXPECT_EQ(again.code, 1u);
    EXPECT_FALSE(again.err.empty());

    // Adding accepts a project file with a bad value; the mistake comes up only when the project
    // is started.
    temp_.write("sites/broken/zephrakon.json", R"({"php": true})");
    EXPECT_EQ(zeph({"add", (temp_ / "sites/broken").string()}).code, 0u);
    const auto start = zeph({"start", "broken"});
    EXPECT_EQ(start.code, 1u);
    EXPECT_EQ(start.out,
              "  broken              problem: zephrakon.json: php can be false (no PHP), \"newest\" or a "
              "version such as \"8.2\", but not true\n");

    temp_.write("sites/wants/zephrakon.json", R"({"php": "8.4"})");
    EXPECT_EQ(zeph({"add", (temp_ / "sites/wants").string()}).code, 0u);
    const auto wants = zeph({"start", "wants"});
    EXPECT_EQ(wants.code, 1u);
    EXPECT_EQ(wants.out, "  wants               needs php 8.4\n");

    const auto list = zeph({"projects", "--json"});
    ASSERT_EQ(list.code, 0u) << list.err;
    const auto projects = nlohmann::json::parse(list.out)["projects"];
    // The entries keep the order of adding: my-shop, my-shop-2, broken, wants. The first was never
    // started and is off, while the last two show why their start failed instead of going back to
    // off.
    ASSERT_EQ(projects.size(), 4u);
    EXPECT_EQ(projects[0]["state"], "off");
    EXPECT_EQ(projects[2]["state"], "problem");
    EXPECT_EQ(projects[3]["state"], "needs_download");
    EXPECT_EQ(projects[3]["missing"], nlohmann::json::array({"php 8.4"}));
    const auto text = zeph({"projects"});
    EXPECT_EQ(text.code, 0u);
    EXPECT_NE(text.out.find("my-shop               -               off\n  " + (temp_ / "sites/My Shop").string()),
              std::string::npos)
        << text.out;

    // Stopping works on a project that could not start, and the switch is saved as off.
    EXPECT_EQ(zeph({"stop", "broken"}).out, "broken is off.\n");
    EXPECT_FALSE(saved().projects[2].on);

    // The command names no project and finds it from the folder it runs in. Comparing the whole
    // file shows that only the version changes, from 8.1 to 8.2, while the node entry, the
    // indentation and the line breaks stay.
    temp_.write("sites/My Shop/zephrakon.json", "{\n  \"php\": \"8.1\",\n  \"node\": \"20\"\n}\n");
    const auto use = zeph({"use", "php", "8.2"}, temp_ / "sites/My Shop");
    EXPECT_EQ(use.code, 0u) << use.err;
    EXPECT_EQ(use.out, (temp_ / "sites/My Shop/zephrakon.json").string() + ": php 8.2\n");
    EXPECT_EQ(test::read_text(temp_ / "sites/My Shop/zephrakon.json"),
              "{\n  \"php\": \"8.2\",\n  \"node\": \"20\"\n}\n");
}

TEST_F(ProjectCommandsTest, AddPrintsTheFolderAsTheServiceStoredIt)
{
    site("proj");
    // The relative path counts from the caller's folder, sites/other, so "../proj" means
    // sites/proj. The service runs elsewhere and would resolve it differently, and the printed
    // path must be the full one that was stored.
    const auto added = zeph({"add", "../proj"}, site("other"));
    EXPECT_EQ(added.code, 0u) << added.err;
    // canonical also resolves symbolic links, which the path of the temporary folder may contain.
    const std::string stored = fs::canonical(temp_ / "sites/proj").string();
    EXPECT_EQ(added.out, "Added proj (" + stored + ").\n");
    ASSERT_EQ(saved().projects.size(), 1u);
    EXPECT_EQ(saved().projects[0].path.string(), stored);
}

// nginx would serve whatever lies in a project's folder to every local user.
TEST_F(ProjectCommandsTest, AddRefusesTheDataFolderWhatHoldsItAndWhatIsInIt)
{
    // The subfolder is created first so that all three candidates exist and are refused for where
    // they lie, not for being absent.
    fs::create_directories(temp_ / "data/state");
    const std::string refusal = "a project's folder can't be Zephrakon's data folder (" + (temp_ / "data").string() +
        "), a folder that holds it or a folder inside it";
    // In turn: the data folder itself, its parent, and a folder inside it.
    for (const fs::path& folder : {temp_ / "data", temp_.path(), temp_ / "data/state"}) {
        SCOPED_TRACE(folder.string());
        const auto add = zeph({"add", folder.string()});
        EXPECT_EQ(add.code, 1u);
        EXPECT_EQ(add.out, "");
        EXPECT_NE(add.err.find(refusal), std::string::npos) << add.err;
    }
    EXPECT_TRUE(saved().projects.empty());
}

// A backslash is a file-name character that nginx gets escaped: the folder is no problem, and the
// start only waits for nginx, which this service doesn't have.
TEST_F(ProjectCommandsTest, AFolderWithABackslashIsNoProblemForNginx)
{
    // The C++ literal stands for the three characters a\b. The project's name gets a dash in place
    // of the backslash, hence a-b below.
    const auto add = zeph({"add", site("a\\b").string()});
    EXPECT_EQ(add.code, 0u) << add.err;
    const auto start = zeph({"start", "a-b"});
    EXPECT_EQ(start.code, 1u);
    EXPECT_EQ(start.out, "  a-b                 needs nginx\n");
}

TEST_F(ProjectCommandsTest, TwoAddsAtOnceBothLand)
{
    const auto one = site("one");
    const auto two = site("two");
    // launch::async forces a thread of its own for each call; the default policy could put both
    // off until get() and run them one after the other.
    auto first = std::async(std::launch::async, [&] { return call("projects.add", {{"path", one.string()}}); });
    auto second = std::async(std::launch::async, [&] { return call("projects.add", {{"path", two.string()}}); });
    EXPECT_TRUE(first.get().contains("result"));
    EXPECT_TRUE(second.get().contains("result"));
    // Two good replies aren't enough: if both adds started from the same old settings, the later
    // save would drop the project of the earlier one. Only the saved count shows that.
    EXPECT_EQ(saved().projects.size(), 2u);
}

TEST_F(ProjectCommandsTest, RenameMovesTheFolderTheLogsAndDropsTheOldCertificate)
{
    EXPECT_EQ(zeph({"add", site("shop").string()}).code, 0u);
    // The two logs lie in different folders and both have to follow the new name; each gets its
    // own content so that it can be recognised afterwards.
    temp_.write("data/web/logs/sites/shop.log", "1700000000 200 0.001 GET /\n");
    temp_.write("data/web/apps/shop.log", "listening\n");
    // blog.pem belongs to another name and must survive, which shows that the clean-up goes by the
    // renamed project alone.
    for (const char* file : {"shop.pem", "shop.key", "shop.json", "blog.pem"})
        temp_.write(std::string("data/certs/sites/") + file, "x");
    const auto renamed = zeph({"rename", "shop", "store", "--folder"});
    EXPECT_EQ(renamed.code, 0u) << renamed.err;
    EXPECT_EQ(renamed.out, "shop is now store.\nIts folder is now " + (temp_ / "sites/store").string() + ".\n");
    EXPECT_TRUE(fs::is_directory(temp_ / "sites/store"));
    EXPECT_EQ(saved().projects[0].path, temp_ / "sites/store");
    // The single line written to shop.log is now found under store, so the log was moved and not
    // started afresh.
    EXPECT_EQ(call("projects.log", {{"name", "store"}})["result"]["entries"].size(), 1u);
    EXPECT_EQ(test::read_text(temp_ / "data/web/apps/store.log"), "listening\n");
    EXPECT_FALSE(fs::exists(temp_ / "data/web/logs/sites/shop.log"));
    for (const char* file : {"shop.pem", "shop.key", "shop.json"})
        EXPECT_FALSE(fs::exists(temp_ / "data/certs/sites" / file)) << file;
    EXPECT_TRUE(fs::exists(temp_ / "data/certs/sites/blog.pem"));
    const auto refused = zeph({"rename", "store", "Store"});
    EXPECT_EQ(refused.code, 1u);

    // A project with a database keeps it under its old name.
    temp_.write("sites/blog/zephrakon.json", R"({"database": "mariadb-11.4"})");
    // The project's database has the project's name, blog, at this point. The rename has to save
    // that old name separately, because the project's own name becomes news.
    EXPECT_EQ(zeph({"add", (temp_ / "sites/blog").string()}).code, 0u);
    const auto with_database = zeph({"rename", "blog", "news"});
    EXPECT_EQ(with_database.code, 0u) << with_database.err;
    EXPECT_EQ(with_database.out,
              "blog is now news.\nIts database blog and its user keep their names, so its .env keeps working.\n");
    EXPECT_EQ(saved().projects[1].name, "news");
    EXPECT_EQ(saved().projects[1].database_name, "blog");
    // Without --folder only the name changes, and the files stay in sites/blog.
    EXPECT_EQ(saved().projects[1].path, temp_ / "sites/blog");
}

TEST_F(ProjectCommandsTest, RenameMovesTheFolderBackWhenTheSettingsCantBeSaved)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    EXPECT_EQ(zeph({"add", site("shop").string()}).code, 0u);
    // Only the data folder becomes read-only. sites lies outside it, so the project's folder can
    // still be moved and the failure comes when the settings are saved, which is the case where
    // the move has to be undone.
    fs::permissions(temp_ / "data", fs::perms::owner_write, fs::perm_options::remove);
    const auto refused = zeph({"rename", "shop", "store", "--folder"});
    // Write access comes back before the checks, so that the service can shut down and the
    // temporary folder can be deleted whatever they find.
    fs::permissions(temp_ / "data", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(refused.code, 1u);
    EXPECT_EQ(refused.err.rfind("Zephrakon couldn't save its settings: ", 0), 0u) << refused.err;
    // Folder and settings must agree after the failure: both still say shop, and nothing is left
    // under the new name.
    EXPECT_TRUE(fs::is_directory(temp_ / "sites/shop"));
    EXPECT_FALSE(fs::exists(temp_ / "sites/store"));
    EXPECT_EQ(saved().projects[0].name, "shop");
}

TEST_F(ProjectCommandsTest, ASecondRenameAtTheSameTimeIsBusy)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root renames inside read-only folders";
    EXPECT_EQ(zeph({"add", site("shop").string()}).code, 0u);
    // The move keeps failing in a folder that can't be written, so the first rename retries for
    // about three seconds while it holds the project.
    fs::permissions(temp_ / "sites", fs::perms::owner_write, fs::perm_options::remove);
    const auto rename_to = [&](const std::string& new_name) {
        return call("projects.rename", {{"name", "shop"}, {"new_name", new_name}, {"rename_folder", true}});
    };
    // Both are sent at once: each finds the project held when the other got there first, and
    // the first holds it for seconds, so no start order has to be forced.
    auto first = std::async(std::launch::async, rename_to, "store");
    auto second = std::async(std::launch::async, rename_to, "other");
    const auto first_reply = first.get();
    const auto second_reply = second.get();
    fs::permissions(temp_ / "sites", fs::perms::owner_write, fs::perm_options::add);
    // Whichever came second finds the project held by the other.
    const auto& busy = first_reply["error"]["code"] == "busy" ? first_reply : second_reply;
    // Either request may win, so the replies are told apart by their error code. The winner fails
    // too, with folder_in_use once its retries run out, which is why the folder is still called
    // shop.
    const auto& held = first_reply["error"]["code"] == "busy" ? second_reply : first_reply;
    EXPECT_EQ(busy["error"]["code"], "busy");
    EXPECT_EQ(busy["error"]["message"], "shop is being renamed or removed just now; try again in a moment");
    EXPECT_EQ(held["error"]["code"], "folder_in_use");
    EXPECT_TRUE(fs::is_directory(temp_ / "sites/shop"));
}

TEST_F(ProjectCommandsTest, RequestsRefuseBadParamsBeforeChangingAnything)
{
    EXPECT_EQ(zeph({"add", site("shop").string()}).code, 0u);
    // Each row holds valid JSON with one value missing or of the wrong kind, and the exact message
    // is compared. In the projects.use row false is wrong only because the key is node; for php it
    // would switch PHP off.
    const struct {
        const char* method;
        const char* params;
        const char* message;
    } rows[] = {
        {"projects.add", R"({"path": "site"})", "the project folder must be a full path"},
        {"projects.remove", R"({"name": "shop", "drop_database": "yes"})", "drop_database is true or false"},
        {"projects.use", R"({"name": "shop", "key": "node", "value": false})",
         "value is a string (false also turns PHP off), or null to remove the key"},
        {"projects.rename", R"({"name": "shop", "new_name": "store", "rename_folder": 1})",
         "rename_folder is true or false"},
        {"folders.set", R"({})", "\"projects_dir\" is a folder, or null for the default"},
        {"folders.set", R"({"projects_dir": 5})", "\"projects_dir\" is a folder, or null for the default"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.method + std::string(" ") + row.params);
        const auto reply = call(row.method, nlohmann::json::parse(row.params));
        EXPECT_EQ(reply["error"]["code"], "bad_params");
        EXPECT_EQ(reply["error"]["message"], row.message);
    }
    // Several rows aim at shop with a remove, a use or a rename, so finding it alone and unchanged
    // shows that the refusal came before any of the work.
    EXPECT_EQ(saved().projects.size(), 1u);
    EXPECT_EQ(saved().projects[0].name, "shop");

    // The data folder holds the service's own files as well, so these 1000 bytes give only a lower
    // limit for data_bytes.
    temp_.write("data/sized/one", std::string(1000, 'x'));
    const auto folders = call("folders.get", nlohmann::json::object())["result"];
    EXPECT_EQ(folders["data_dir"], (temp_ / "data").string());
    EXPECT_TRUE(folders["data_bytes"].is_number_unsigned());
    EXPECT_GE(folders["data_bytes"].get<std::uint64_t>(), 1000u);
    EXPECT_EQ(folders["data_complete"], true);
    EXPECT_EQ(folders["installing"], false);
    // No folder has been set, so the default under the service's HOME is reported and custom is
    // false.
    EXPECT_EQ(folders["projects_dir"], (temp_ / "home/Zephrakon/projects").string());
    EXPECT_EQ(folders["custom"], false);
    const auto removed = call("projects.remove", {{"name", "shop"}})["result"];
    // The whole object is compared: a removal that doesn't ask to drop a database answers with the
    // path and nothing else.
    EXPECT_EQ(removed, nlohmann::json({{"path", (temp_ / "sites/shop").string()}}));
}

TEST_F(ProjectCommandsTest, RemoveForgetsTheProjectAndItsLogButKeepsItsFiles)
{
    temp_.write("sites/shop/index.html", "kept");
    EXPECT_EQ(zeph({"add", (temp_ / "sites/shop").string()}).code, 0u);
    EXPECT_EQ(zeph({"add", site("blog").string()}).code, 0u);
    temp_.write("data/web/logs/sites/shop.log", "1700000000 200 0 GET /\n");
    // The second project's log is there to show that removing shop deletes only its own.
    temp_.write("data/web/logs/sites/blog.log", "1700000000 200 0 GET /\n");
    const auto removed = zeph({"remove", "shop"});
    EXPECT_EQ(removed.code, 0u) << removed.err;
    EXPECT_EQ(removed.out, "shop is no longer a Zephrakon project. Its files are untouched.\n");
    ASSERT_EQ(saved().projects.size(), 1u);
    EXPECT_EQ(saved().projects[0].name, "blog");
    EXPECT_EQ(test::read_text(temp_ / "sites/shop/index.html"), "kept");
    EXPECT_FALSE(fs::exists(temp_ / "data/web/logs/sites/shop.log"));
    EXPECT_TRUE(fs::exists(temp_ / "data/web/logs/sites/blog.log"));
    const auto again = zeph({"remove", "shop"});
    EXPECT_EQ(again.code, 1u);
    EXPECT_EQ(again.err, "there's no project called shop\n");
}

TEST_F(ProjectCommandsTest, ALogIsReadBack)
{
    EXPECT_EQ(zeph({"add", site("shop").string()}).code, 0u);
    // The log gives seconds and the reply milliseconds: 1700000000.250 becomes 1700000000250,
    // 0.004 becomes 4 and a plain 1 becomes 1000. The middle line doesn't parse and is skipped
    // without losing the one after it.
    temp_.write("data/web/logs/sites/shop.log", "1700000000.250 200 0.004 GET /\nbad line\n1700000001 404 1 GET /x\n");
    const auto reply = call("projects.log", {{"name", "shop"}, {"lines", 10}});
    EXPECT_EQ(reply["result"], nlohmann::json::parse(R"({"entries": [
        {"t": 1700000000250, "status": 200, "ms": 4, "method": "GET", "uri": "/"},
        {"t": 1700000001000, "status": 404, "ms": 1000, "method": "GET", "uri": "/x"}]})"));
    EXPECT_EQ(call("projects.log", {{"name", "blog"}})["error"]["code"], "unknown_project");
    // _shared is accepted although no project has that name, and a log that was never written
    // reads as an empty list. An unknown project such as blog is an error instead.
    EXPECT_EQ(call("projects.log", {{"name", "_shared"}})["result"]["entries"], nlohmann::json::array());
}

}  // namespace
}  // namespace zephrakon::cli

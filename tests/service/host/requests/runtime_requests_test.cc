/*
 * Checks the requests that list, install, remove and choose runtimes, and those that follow jobs,
 * from the request to the text of the reply. Most tests call one handler through a dispatcher
 * table of a single row, while the first uses the real table to cover the method names too. The
 * service is built up in steps: a runtime service over a temporary folder, then a registry over
 * the same folder, then the data folder itself. RuntimeUsersTest does those steps for the tests
 * that compare installs with the settings that use them.
 */
#include "service/host/requests/runtime_requests.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "core/encodings/text_paths.h"
#include "service/host/requests/method_table.h"
#include "service/host/requests/update_requests.h"
#include "service/host/service.h"
#include "service/host/wiring/registry_wiring.h"
#include "tests/support/folder_opens.h"
#include "tests/support/parsed_request.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

using nlohmann::json;

// The fixed id 9 comes back in each reply, which is why the expected texts in this file hold
// "id":9.
protocol::Request request(std::string method, json params = json::object())
{
    return test::parsed_request(9, std::move(method), std::move(params));
}

// The reply that the dispatcher makes of `handler`'s answer to `request`.
std::string answer(Service& service, MethodHandler handler, const protocol::Request& request)
{
    // The row takes its name from the request itself, so the dispatcher finds the handler whatever
    // the method is called.
    const MethodRow table[] = {{request.method, handler, MethodKind::status}};
    return dispatch_request(service, table, request).reply;
}

// A runtime service over `data` without a transport: lists and jobs answer, downloads can't start.
void give_runtime_service(Service& service, const std::filesystem::path& data)
{
    RuntimeServiceOptions options;
    options.data_folder = data;
    options.platform = "linux-x64";
    // The null transport keeps the tests off the network, and an install request is answered with
    // downloads_unavailable.
    service.runtimes = std::make_unique<RuntimeService>(std::move(options), nullptr);
}

TEST(RuntimeRequests, WithoutADataFolderEveryOneIsRefused)
{
    // Nothing is set on this service, so each handler has to notice that its part is missing
    // before using it. The job requests give the runtimes message, and the update requests have
    // one of their own.
    Service service;
    const std::string runtimes =
        R"x({"error":{"code":"no_data_folder","message":"Zephrakon can't find a folder to keep runtimes in (XDG_DATA_HOME or HOME)"},"id":9,"v":1})x";
    const std::string update =
        R"x({"error":{"code":"no_data_folder","message":"Zephrakon can't find a folder to keep the update in (XDG_DATA_HOME or HOME)"},"id":9,"v":1})x";
    const std::pair<const char*, std::string> rows[] = {
        {"runtimes.list", runtimes},    {"runtimes.install", runtimes}, {"runtimes.remove", runtimes},
        {"runtimes.default", runtimes}, {"jobs.get", runtimes},         {"jobs.cancel", runtimes},
        {"updates.status", update},     {"updates.check", update},      {"updates.cancel", update},
    };
    for (const auto& [method, reply] : rows) {
        SCOPED_TRACE(method);
        EXPECT_EQ(dispatch_request(service, method_table(), request(method)).reply, reply);
    }
}

TEST(RuntimeRequests, JobsNeedAnIntegerIdAndAKnownJob)
{
    test::TempFolder data;
    Service service;
    give_runtime_service(service, data.path());
    struct Row {
        const char* name;
        // Chooses both the method name and the handler in the loop: true for jobs.get, false for
        // jobs.cancel.
        bool get;
        json params;
        std::string reply;
    };
    const std::string no_id = R"({"error":{"code":"bad_params","message":"a job id is needed"},"id":9,"v":1})";
    // An unknown job is an error for jobs.get, but jobs.cancel answers it with a normal result of
    // false. A missing or text id is refused alike by both, so "1" is not read as the number 1.
    const Row rows[] = {
        {"get without id", true, json::object(), no_id},
        {"get with a text id", true, {{"id", "1"}}, no_id},
        {"cancel without id", false, json::object(), no_id},
        {"unknown job",
         true,
         {{"id", 41}},
         R"({"error":{"code":"unknown_job","message":"there's no job 41"},"id":9,"v":1})"},
        {"cancel of an unknown job", false, {{"id", 41}}, R"({"id":9,"result":{"cancelled":false},"v":1})"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto parsed = request(row.get ? "jobs.get" : "jobs.cancel", row.params);
        EXPECT_EQ(answer(service, row.get ? jobs_get_request : jobs_cancel_request, parsed), row.reply);
    }
    // Without a transport nothing can be installed; the list still answers.
    EXPECT_EQ(
        answer(service, runtimes_install_request, request("runtimes.install", {{"name", "php"}})),
        R"({"error":{"code":"downloads_unavailable","message":"downloads aren't available on this platform yet"},"id":9,"v":1})");
    EXPECT_EQ(answer(service, runtimes_list_request, request("runtimes.list", {{"installed_only", true}})),
              R"({"id":9,"result":{"available":[],"installed":[],"platform":"linux-x64"},"v":1})");
}

TEST(RuntimeRequests, DefaultsAreSetClearedAndListed)
{
    test::TempFolder data;
    Service service;
    give_runtime_service(service, data.path());
    make_registry(service, data.path());
    service.data_folder = data.path();

    // Takes json so that one helper can send a number, a text or null. The number 8.5 is refused,
    // "8.4" is stored, and null removes the entry again, leaving {}.
    const auto set_default = [&](json series) {
        return answer(service, runtimes_default_request,
                      request("runtimes.default", {{"name", "php"}, {"series", series}}));
    };
    EXPECT_EQ(
        set_default(8.5),
        R"x({"error":{"code":"bad_params","message":"\"series\" is a version such as \"8.5\", or null"},"id":9,"v":1})x");
    EXPECT_EQ(set_default("8.4"), R"({"id":9,"result":{"defaults":{"php":"8.4"}},"v":1})");
    // Reads the default back through another request, which shows that it was stored and not just
    // echoed by the first reply.
    const json listed =
        json::parse(answer(service, runtimes_list_request, request("runtimes.list", {{"cached", true}})));
    // The outer parentheses are needed: the preprocessor doesn't treat braces as grouping, so the
    // comma inside would otherwise split the macro's arguments.
    EXPECT_EQ(listed["result"]["defaults"], (json{{"php", "8.4"}}));
    EXPECT_EQ(set_default(nullptr), R"({"id":9,"result":{"defaults":{}},"v":1})");
}

// A web front whose status (and reload) answers `answer`.
struct FixedWebStatus final : WebSites {
    explicit FixedWebStatus(WebStatus given)
        : answer(std::move(given))
    {
    }
    WebStatus reload() override { return answer; }
    WebStatus status() override { return answer; }

    // Public and changeable, so a test can alter what the web front reports after the service has
    // taken ownership of it.
    WebStatus answer;
};
// A service with a data folder, its runtime service and its registry, wired as the start-up wires them.
class RuntimeUsersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        give_runtime_service(service_, data_.path());
        make_registry(service_, data_.path());
        service_.data_folder = data_.path();
    }
    // Writes nothing but the small JSON file that describes a runtime, which is enough for the
    // list to count it as installed. For php 8.2.27 it lands in runtimes/php/8.2.27, and that
    // folder is returned. The platform is the same text as in give_runtime_service.
    std::filesystem::path install(const std::string& name, const std::string& version) const
    {
        data_.write("runtimes/" + name + "/" + version + "/.zephrakon-runtime.json",
                    json{{"schema", 1}, {"name", name}, {"version", version}, {"platform", "linux-x64"}}.dump());
        return data_ / "runtimes" / name / version;
    }
    json call(MethodHandler handler, const json& params)
    {
        // The name "x" is free to choose because answer() builds its table from the request. The
        // whole reply is returned, so the caller picks "result" or "error".
        return json::parse(answer(service_, handler, request("x", params)));
    }

    test::TempFolder data_;
    test::TempFolder projects_;
    // Declared last and so destroyed first, while the two folder objects it works over still
    // exist.
    Service service_;
};

// Covers the list and removal together, since both depend on who uses an install. Two installs of
// php differ in this: 8.2.27 has users and 8.3.1 has none.
TEST_F(RuntimeUsersTest, TheListNamesTheUsersOfEachInstall)
{
    const auto php82 = install("php", "8.2.27");
    install("php", "8.3.1");
    install("nginx", "1.22.1");
    projects_.write("blog/zephrakon.json", R"({"php": "8.2"})");
    // Both blog and the shared sites ask for the series 8.2, which the install 8.2.27 satisfies.
    // The project is switched off and still counts as a user.
    data_.write("config.json",
                json{{"projects", {{{"name", "blog"}, {"path", path_to_utf8(projects_ / "blog")}, {"on", false}}}},
                     {"shared", {{"on", true}, {"php", "8.2"}}},
                     {"defaults", {{"node", "20"}}}}
                    .dump());
    WebStatus given;
    given.phpmyadmin = WebSiteStatus{};
    given.phpmyadmin->version = "5.2.1";
    auto web = std::make_unique<FixedWebStatus>(std::move(given));
    // Taken before the move below, which leaves `web` null. The object itself stays where it is,
    // now owned by the service, so the reference remains valid.
    FixedWebStatus& status = *web;
    service_.web_sites = std::move(web);

    json listed = call(runtimes_list_request, {{"cached", true}})["result"];
    std::map<std::string, json> used_by;
    // Keyed by name and folder, such as "php 8.2.27", so the check doesn't depend on the order of
    // the list.
    for (const json& entry : listed["installed"])
        used_by[entry["name"].get<std::string>() + " " + entry["folder"].get<std::string>()] = entry["used_by"];
    EXPECT_EQ(used_by,
              (std::map<std::string, json>{
                  {"nginx 1.22.1", {"Zephrakon"}}, {"php 8.2.27", {"_shared", "blog"}}, {"php 8.3.1", json::array()}}));
    EXPECT_EQ(listed["defaults"], (json{{"node", "20"}}));
    EXPECT_EQ(listed["phpmyadmin"], (json{{"version", "5.2.1"}}));

    // With no phpMyAdmin in the status, the full list still has the key, as null. The
    // installed_only list below leaves it out, along with the defaults and the users.
    status.answer = WebStatus{};
    listed = call(runtimes_list_request, {{"cached", true}})["result"];
    EXPECT_EQ(listed["phpmyadmin"], nullptr);
    listed = call(runtimes_list_request, {{"installed_only", true}})["result"];
    EXPECT_FALSE(listed.contains("defaults") || listed.contains("phpmyadmin") ||
                 listed["installed"][0].contains("used_by"))
        << listed.dump();

    // An install in use stays; so does one behind a link that names it by another folder.
    std::filesystem::create_directory_symlink(php82, data_ / "runtimes/php/8.2");
    // Each row is a pair of params and the error expected for them. The first names the real
    // folder and is refused with its users, where _shared is worded as "shared sites". The second
    // names the link 8.2 and is told that no such version is installed, so the link can't be used
    // to get round the check on users.
    const json rows[][2] = {
        {{{"name", "php"}, {"version", "8.2.27"}},
         {{"code", "in_use"},
          {"message", "php 8.2.27 is used by shared sites, blog; give them another version first"}}},
        {{{"name", "php"}, {"version", "8.2"}}, {{"code", "not_removed"}, {"message", "php 8.2 isn't installed"}}},
    };
    for (const auto& [params, error] : rows) {
        SCOPED_TRACE(params.dump());
        EXPECT_EQ(call(runtimes_remove_request, params)["error"], error);
        // Looks for the file inside the install, as the folder alone could survive while its
        // contents were deleted.
        EXPECT_TRUE(std::filesystem::exists(php82 / ".zephrakon-runtime.json"));
    }
    // The counterpart to the refusals: an install without users really goes, and the answer is an
    // empty object.
    EXPECT_EQ(call(runtimes_remove_request, {{"name", "php"}, {"version", "8.3.1"}})["result"], json::object());
    EXPECT_FALSE(std::filesystem::exists(data_ / "runtimes/php/8.3.1"));
}

// The list names the users of the installs it lists: the runtimes folder is listed once.
TEST_F(RuntimeUsersTest, TheListListsTheRuntimesFolderOnce)
{
    install("php", "8.4.2");
    data_.write("config.json", "{}");
    // Created after install() has written its files, so that the count covers the request and not
    // the preparation.
    test::FolderOpens opens(data_ / "runtimes");
    const json listed = call(runtimes_list_request, {{"cached", true}})["result"];
    EXPECT_EQ(listed["installed"][0]["used_by"], json::array()) << listed.dump();
    EXPECT_EQ(opens.take(), 1);
}

// The same unreadable file has two effects. The list still answers, with no users named, while
// removal stops with config_unreadable. An empty used_by therefore doesn't promise that an install
// may be removed.
TEST_F(RuntimeUsersTest, UnreadableSettingsRefuseRemovalButNotTheList)
{
    const auto php = install("php", "8.4.2");
    data_.write("config.json", "{ not json");
    const json listed = call(runtimes_list_request, {{"cached", true}})["result"];
    EXPECT_EQ(listed["installed"][0]["used_by"], json::array());
    const json refused = call(runtimes_remove_request, {{"name", "php"}, {"version", "8.4.2"}});
    EXPECT_EQ(refused["error"]["code"], "config_unreadable") << refused.dump();
    EXPECT_TRUE(std::filesystem::exists(php));
}

}  // namespace
}  // namespace zephrakon::service

/*
 * Calls the request handlers directly on a Service and compares their exact reply text. The helper
 * gives every request the id 9, which is why the expected replies carry it. The first test leaves
 * the Service empty; the others give it a RuntimeService on a temporary folder with a null
 * transport. The last one adds a ProjectService on the same folder, so that defaults can be set,
 * listed and cleared.
 */
#include "service/runtime_requests.h"

#include <gtest/gtest.h>

#include "service/service.h"
#include "service/update_requests.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

using nlohmann::json;

protocol::Request request(std::string method, json params = json::object())
{
    protocol::Request parsed;
    parsed.id = 9;
    parsed.method = std::move(method);
    parsed.params = std::move(params);
    return parsed;
}

TEST(RuntimeRequests, WithoutADataFolderEveryOneIsRefused)
{
    Service service;
    using Handler = std::string (*)(Service&, const protocol::Request&);
    // The x delimiter is needed because the message itself contains a closing bracket followed by
    // a quote, which would end a plain raw string early.
    const std::string runtimes =
        R"x({"error":{"code":"no_data_folder","message":"Zephrakon can't find a folder to keep runtimes in (XDG_DATA_HOME or HOME)"},"id":9,"v":1})x";
    const std::string update =
        R"x({"error":{"code":"no_data_folder","message":"Zephrakon can't find a folder to keep the update in (XDG_DATA_HOME or HOME)"},"id":9,"v":1})x";
    const std::pair<Handler, std::string> rows[] = {
        {runtimes_list_request, runtimes},  {runtimes_install_request, runtimes}, {runtimes_remove_request, runtimes},
        {runtimes_default_request, runtimes},
        {jobs_get_request, runtimes},       {jobs_cancel_request, runtimes},      {updates_status_request, update},
        {updates_check_request, update},    {updates_cancel_request, update},
    };
    // The requests have no parameters, yet the job handlers must not answer "a job id is needed":
    // the missing folder is reported first.
    for (const auto& [handler, reply] : rows) {
        EXPECT_EQ(handler(service, request("x")), reply);
    }
}

TEST(RuntimeRequests, JobsNeedAnIntegerIdAndAKnownJob)
{
    // Declared before the service, so it is destroyed after it and the folder object outlives what
    // works in it.
    test::TempFolder data;
    Service service;
    RuntimeServiceOptions options;
    options.data_dir = data.path();
    options.platform = "linux-x64";
    service.runtimes = std::make_unique<RuntimeService>(std::move(options), nullptr);
    struct Row {
        const char* name;
        // Picks the handler: true for jobs_get_request, false for jobs_cancel_request.
        bool get;
        json params;
        std::string reply;
    };
    // Shared by a missing id and a text id: "1" is refused and not converted to a number.
    const std::string no_id = R"({"error":{"code":"bad_params","message":"a job id is needed"},"id":9,"v":1})";
    const Row rows[] = {
        {"get without id", true, json::object(), no_id},
        {"get with a text id", true, {{"id", "1"}}, no_id},
        {"cancel without id", false, json::object(), no_id},
        {"unknown job", true, {{"id", 41}}, R"({"error":{"code":"unknown_job","message":"there's no job 41"},"id":9,"v":1})"},
        {"cancel of an unknown job", false, {{"id", 41}}, R"({"id":9,"result":{"cancelled":false},"v":1})"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto parsed = request(row.get ? "jobs.get" : "jobs.cancel", row.params);
        // The two handlers differ for job 41, which doesn't exist: get answers with an error,
        // cancel with a normal result saying false.
        EXPECT_EQ(row.get ? jobs_get_request(service, parsed) : jobs_cancel_request(service, parsed), row.reply);
    }
    // Without a transport nothing can be installed; the list still answers.
    EXPECT_EQ(runtimes_install_request(service, request("runtimes.install", {{"name", "php"}})),
              R"({"error":{"code":"downloads_unavailable","message":"downloads aren't available on this platform yet"},"id":9,"v":1})");
    // The exact text also pins that no "defaults" key appears here, where service.projects is left
    // unset.
    EXPECT_EQ(runtimes_list_request(service, request("runtimes.list", {{"installed_only", true}})),
              R"({"id":9,"result":{"available":[],"installed":[],"platform":"linux-x64"},"v":1})");
}

TEST(RuntimeRequests, DefaultsAreSetClearedAndListed)
{
    test::TempFolder data;
    Service service;
    RuntimeServiceOptions options;
    options.data_dir = data.path();
    options.platform = "linux-x64";
    service.runtimes = std::make_unique<RuntimeService>(std::move(options), nullptr);
    service.projects = std::make_unique<ProjectService>(data.path());

    // A series has to be text, since a JSON number can't tell 8.10 from 8.1.
    EXPECT_EQ(runtimes_default_request(service, request("runtimes.default", {{"name", "php"}, {"series", 8.5}})),
              R"x({"error":{"code":"bad_params","message":"\"series\" is a version such as \"8.5\", or null"},"id":9,"v":1})x");
    EXPECT_EQ(runtimes_default_request(service, request("runtimes.default", {{"name", "php"}, {"series", "8.4"}})),
              R"({"id":9,"result":{"defaults":{"php":"8.4"}},"v":1})");
    const json listed = json::parse(runtimes_list_request(service, request("runtimes.list", {{"cached", true}})));
    // The inner brackets keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(listed["result"]["defaults"], (json{{"php", "8.4"}}));
    // A null series removes the entry, leaving an empty object and not a "php" key with null.
    EXPECT_EQ(runtimes_default_request(service, request("runtimes.default", {{"name", "php"}, {"series", nullptr}})),
              R"({"id":9,"result":{"defaults":{}},"v":1})");
}

}  // namespace
}  // namespace zephrakon::core

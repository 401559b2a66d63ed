/*
 * Calls dispatch_request directly in the test process and compares the serialized reply and the
 * quit mark with what is expected. Most tests pass a small method table of their own, whose rows
 * pair a name with a stub handler, a kind and sometimes the services it needs; others borrow
 * handlers from the real method_table(), or pass it whole. Requests come from parsed_request, so
 * reading the wire text plays no part here. The stubs share one call counter, which a test must
 * set to zero before it relies on the count.
 */
#include "service/host/dispatcher.h"

#include <gtest/gtest.h>

#include "service/host/requests/method_table.h"
#include "service/host/service.h"
#include "tests/support/parsed_request.h"

namespace zephrakon::service {
using namespace core;

namespace {

// Shared by the tests of this program and never reset by the handler, so its value depends on
// which tests ran before.
int work_calls = 0;

std::optional<base::Refusal> counting_handler(Service&, const nlohmann::json&, nlohmann::json& result)
{
    ++work_calls;
    // The fixed text lets a reply show that this handler ran, even where the count isn't looked
    // at.
    result = "worked";
    return std::nullopt;
}

// Refuses with the name it was given, leaving a result behind that the reply must not carry.
std::optional<base::Refusal> refusing_handler(Service&, const nlohmann::json& params, nlohmann::json& result)
{
    result["half"] = "done";
    // Without a name in the params the fallback is the empty string, so the message would read "
    // is taken"; with "blog" it reads "blog is taken".
    return base::Refusal{"taken", params.value("name", std::string()) + " is taken"};
}

// Echoes its params, which the dispatcher hands over as the request has them.
std::optional<base::Refusal> echo_handler(Service&, const nlohmann::json& params, nlohmann::json& result)
{
    result["params"] = params;
    return std::nullopt;
}

TEST(DispatchRequest, NamesMatchWholeAndUnknownNamesAreRefused)
{
    Service service;
    // The one row is tried with a name that is longer by ".x" and with its bare prefix "projects",
    // so a match on a prefix in either direction would show.
    const MethodRow table[] = {{"projects.list", counting_handler, MethodKind::work}};
    struct Row {
        const char* method;
        std::string reply;
    };
    // Replies are compared as text, so key order counts: nlohmann::json sorts object keys, which
    // puts "error" or "id" first and "v" last.
    const Row rows[] = {
        {"projects.list", R"({"id":4,"result":"worked","v":1})"},
        {"projects.list.x",
         R"({"error":{"code":"unknown_method","message":"this Zephrakon doesn't know \"projects.list.x\""},"id":4,"v":1})"},
        {"projects",
         R"({"error":{"code":"unknown_method","message":"this Zephrakon doesn't know \"projects\""},"id":4,"v":1})"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.method);
        auto answer = dispatch_request(service, table, test::parsed_request(4, row.method));
        EXPECT_EQ(answer.reply, row.reply);
        EXPECT_FALSE(answer.quit);
    }
}

TEST(DispatchRequest, TheHandlersResultOrRefusalBecomesTheReply)
{
    Service service;
    // The quit row takes its handler from the last row of the real table, so this test relies on
    // quit staying last there.
    const MethodRow table[] = {
        {"projects.add", refusing_handler, MethodKind::work},
        {"projects.list", echo_handler, MethodKind::status},
        {"quit", method_table().back().handler, MethodKind::quit},
    };
    struct Row {
        const char* name;
        protocol::Request request;
        std::string reply;
    };
    // Ids 3, -8 and 11 must come back unchanged, the negative one included.
    const Row rows[] = {
        {"a refusal, without the result", test::parsed_request(3, "projects.add", {{"name", "blog"}}),
         R"({"error":{"code":"taken","message":"blog is taken"},"id":3,"v":1})"},
        {"a result", test::parsed_request(-8, "projects.list", {{"on", true}}),
         R"({"id":-8,"result":{"params":{"on":true}},"v":1})"},
        {"a handler that leaves the result alone answers the empty object", test::parsed_request(11, "quit"),
         R"({"id":11,"result":{},"v":1})"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(dispatch_request(service, table, row.request).reply, row.reply);
    }
}

TEST(DispatchRequest, QuitIsMarkedAndStatusAnswers)
{
    Service service;
    auto quit = dispatch_request(service, method_table(), test::parsed_request(9, "quit"));
    EXPECT_EQ(quit.reply, R"({"id":9,"result":{},"v":1})");
    EXPECT_TRUE(quit.quit);
    auto status = dispatch_request(service, method_table(), test::parsed_request(2, "status"));
    EXPECT_FALSE(status.quit);
    // Parsed rather than compared as text, because a status result also carries values that differ
    // from run to run, such as the process id.
    auto reply = nlohmann::json::parse(status.reply);
    EXPECT_EQ(reply["id"], 2);
    EXPECT_EQ(reply["result"]["version"], "0.1.0");
}

TEST(DispatchRequest, OnceStoppingWorkIsRefusedButStatusAndQuitAnswer)
{
    Service service;
    // The kind in the third column decides what happens once stopping is set: work is refused,
    // while status and quit still reach their handlers.
    const MethodRow table[] = {
        {"status", method_table().front().handler, MethodKind::status},
        {"runtimes.install", counting_handler, MethodKind::work},
        {"quit", method_table().back().handler, MethodKind::quit},
    };
    service.stopping = true;
    work_calls = 0;
    auto work = dispatch_request(service, table, test::parsed_request(5, "runtimes.install"));
    EXPECT_EQ(work.reply, R"({"error":{"code":"stopping","message":"Zephrakon is stopping"},"id":5,"v":1})");
    // Zero calls shows that the refusal came before the handler, not after it had done its work.
    EXPECT_EQ(work_calls, 0);
    EXPECT_NE(dispatch_request(service, table, test::parsed_request(6, "status")).reply.find("\"result\""),
              std::string::npos);
    EXPECT_TRUE(dispatch_request(service, table, test::parsed_request(7, "quit")).quit);
}

TEST(DispatchRequest, AMethodWhoseServiceIsMissingIsRefusedWithoutItsHandler)
{
    Service service;
    // The last column names the services a method can't do without, joined with | when there are
    // several. The handler is the same stub in all rows, so a refusal can only come from the
    // dispatcher.
    const MethodRow table[] = {
        {"certs.status", counting_handler, MethodKind::status, Needs::certificates},
        {"jobs.get", counting_handler, MethodKind::status, Needs::updates | Needs::runtimes},
        {"folders.get", counting_handler, MethodKind::status, Needs::data_folder},
        {"web.reload", counting_handler, MethodKind::work, Needs::web},
    };
    const struct {
        const char* name;
        const char* method;
        // These texts need the raw string delimiter x, because the message ends in a parenthesis
        // followed by a quote, which would close a plain raw string early.
        std::string reply;
    } rows[] = {
        {"what the folder would keep comes from the missing service", "certs.status",
         R"x({"error":{"code":"no_data_folder","message":"Zephrakon can't find a folder to keep certificates in (XDG_DATA_HOME or HOME)"},"id":1,"v":1})x"},
        {"of several, the first missing in the order of Needs names it", "jobs.get",
         R"x({"error":{"code":"no_data_folder","message":"Zephrakon can't find a folder to keep runtimes in (XDG_DATA_HOME or HOME)"},"id":1,"v":1})x"},
        {"a work method too", "web.reload",
         R"x({"error":{"code":"no_data_folder","message":"Zephrakon can't find a folder to keep its settings in (XDG_DATA_HOME or HOME)"},"id":1,"v":1})x"},
    };
    work_calls = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(dispatch_request(service, table, test::parsed_request(1, row.method)).reply, row.reply);
    }
    EXPECT_EQ(work_calls, 0);

    // Only the folder's path is set; the stub never opens it, so it needn't exist. That alone
    // satisfies Needs::data_folder, while the web service stays missing for the last check.
    service.data_folder = "/nowhere";
    EXPECT_EQ(dispatch_request(service, table, test::parsed_request(2, "folders.get")).reply,
              R"({"id":2,"result":"worked","v":1})");
    EXPECT_EQ(work_calls, 1);

    // Once stopping, a work method is refused for that before what it needs is looked at.
    service.stopping = true;
    EXPECT_EQ(dispatch_request(service, table, test::parsed_request(3, "web.reload")).reply,
              R"({"error":{"code":"stopping","message":"Zephrakon is stopping"},"id":3,"v":1})");
}

}  // namespace
}  // namespace zephrakon::service

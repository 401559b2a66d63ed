#include "service/host/requests/method_table.h"

#include <gtest/gtest.h>

#include "service/host/service.h"

namespace zephrakon::service {
using namespace core;

namespace {

int work_calls = 0;

std::optional<ServiceRefusal> counting_handler(Service&, const nlohmann::json&, nlohmann::json& result)
{
    ++work_calls;
    result = "worked";
    return std::nullopt;
}

// Refuses with the name it was given, leaving a result behind that the reply must not carry.
std::optional<ServiceRefusal> refusing_handler(Service&, const nlohmann::json& params, nlohmann::json& result)
{
    result["half"] = "done";
    return ServiceRefusal{"taken", params.value("name", std::string()) + " is taken"};
}

// Echoes its params, which the dispatcher hands over as the request has them.
std::optional<ServiceRefusal> echo_handler(Service&, const nlohmann::json& params, nlohmann::json& result)
{
    result["params"] = params;
    return std::nullopt;
}

protocol::Request request(std::int64_t id, std::string method, nlohmann::json params = nlohmann::json::object())
{
    protocol::Request parsed;
    parsed.id = id;
    parsed.method = std::move(method);
    parsed.params = std::move(params);
    return parsed;
}

TEST(MethodTable, StatusFirstQuitLastAndTheFamiliesInOrder)
{
    const struct {
        const char* name;
        MethodKind kind;
    } expected[] = {
        {"status", MethodKind::status},
        {"runtimes.list", MethodKind::status},
        {"runtimes.install", MethodKind::work},
        {"runtimes.remove", MethodKind::work},
        {"runtimes.default", MethodKind::work},
        {"jobs.get", MethodKind::status},
        {"jobs.cancel", MethodKind::status},
        {"projects.list", MethodKind::status},
        {"projects.add", MethodKind::work},
        {"projects.remove", MethodKind::work},
        {"projects.set", MethodKind::work},
        {"projects.use", MethodKind::work},
        {"projects.log", MethodKind::status},
        {"projects.php", MethodKind::work},
        {"projects.rename", MethodKind::work},
        {"shared.get", MethodKind::status},
        {"shared.set", MethodKind::work},
        {"php.get", MethodKind::work},
        {"php.set", MethodKind::work},
        {"php.custom_ini", MethodKind::work},
        {"php.final_ini", MethodKind::work},
        {"certs.status", MethodKind::status},
        {"certs.ensure_ca", MethodKind::work},
        {"certs.remove", MethodKind::work},
        {"web.status", MethodKind::status},
        {"web.reload", MethodKind::work},
        {"web.settings.get", MethodKind::status},
        {"web.settings.set", MethodKind::work},
        {"apache.get", MethodKind::status},
        {"apache.set", MethodKind::work},
        {"apache.custom_conf", MethodKind::work},
        {"apache.final_conf", MethodKind::work},
        {"databases.list", MethodKind::status},
        {"databases.login", MethodKind::work},
        {"shared.login", MethodKind::work},
        {"database.get", MethodKind::work},
        {"database.set", MethodKind::work},
        {"database.server", MethodKind::work},
        {"database.custom_ini", MethodKind::work},
        {"database.final_ini", MethodKind::work},
        {"database.root", MethodKind::status},
        {"database.root_set", MethodKind::work},
        {"folders.get", MethodKind::status},
        {"folders.set", MethodKind::work},
        {"folders.clean", MethodKind::work},
        {"phpmyadmin.login", MethodKind::work},
        {"templates.list", MethodKind::status},
        {"projects.create", MethodKind::work},
        {"create.get", MethodKind::status},
        {"create.cancel", MethodKind::status},
        {"updates.status", MethodKind::status},
        {"updates.check", MethodKind::work},
        {"updates.cancel", MethodKind::status},
        {"backup.plan", MethodKind::status},
        {"backup.inspect", MethodKind::status},
        {"backup.start", MethodKind::work},
        {"backup.get", MethodKind::status},
        {"backup.cancel", MethodKind::status},
        {"backup.restore", MethodKind::work},
        {"projects.from_backup", MethodKind::work},
        {"quit", MethodKind::quit},
    };
    auto table = method_table();
    ASSERT_EQ(table.size(), std::size(expected));
    for (std::size_t index = 0; index < table.size(); ++index) {
        SCOPED_TRACE(expected[index].name);
        EXPECT_EQ(table[index].name, expected[index].name);
        EXPECT_EQ(table[index].kind, expected[index].kind);
    }
}

TEST(DispatchRequest, NamesMatchWholeAndUnknownNamesAreRefused)
{
    Service service;
    const MethodRow table[] = {{"projects.list", counting_handler, MethodKind::work}};
    struct Row {
        const char* method;
        std::string reply;
    };
    const Row rows[] = {
        {"projects.list", R"({"id":4,"result":"worked","v":1})"},
        {"projects.list.x",
         R"({"error":{"code":"unknown_method","message":"this Zephrakon doesn't know \"projects.list.x\""},"id":4,"v":1})"},
        {"projects",
         R"({"error":{"code":"unknown_method","message":"this Zephrakon doesn't know \"projects\""},"id":4,"v":1})"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.method);
        auto answer = dispatch_request(service, table, request(4, row.method));
        EXPECT_EQ(answer.reply, row.reply);
        EXPECT_FALSE(answer.quit);
    }
}

TEST(DispatchRequest, TheHandlersResultOrRefusalBecomesTheReply)
{
    Service service;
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
    const Row rows[] = {
        {"a refusal, without the result", request(3, "projects.add", {{"name", "blog"}}),
         R"({"error":{"code":"taken","message":"blog is taken"},"id":3,"v":1})"},
        {"a result", request(-8, "projects.list", {{"on", true}}),
         R"({"id":-8,"result":{"params":{"on":true}},"v":1})"},
        {"a handler that leaves the result alone answers the empty object", request(11, "quit"),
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
    auto quit = dispatch_request(service, method_table(), request(9, "quit"));
    EXPECT_EQ(quit.reply, R"({"id":9,"result":{},"v":1})");
    EXPECT_TRUE(quit.quit);
    auto status = dispatch_request(service, method_table(), request(2, "status"));
    EXPECT_FALSE(status.quit);
    auto reply = nlohmann::json::parse(status.reply);
    EXPECT_EQ(reply["id"], 2);
    EXPECT_EQ(reply["result"]["version"], "0.1.0");
}

TEST(DispatchRequest, OnceStoppingWorkIsRefusedButStatusAndQuitAnswer)
{
    Service service;
    const MethodRow table[] = {
        {"status", method_table().front().handler, MethodKind::status},
        {"runtimes.install", counting_handler, MethodKind::work},
        {"quit", method_table().back().handler, MethodKind::quit},
    };
    service.stopping = true;
    work_calls = 0;
    auto work = dispatch_request(service, table, request(5, "runtimes.install"));
    EXPECT_EQ(work.reply, R"({"error":{"code":"stopping","message":"Zephrakon is stopping"},"id":5,"v":1})");
    EXPECT_EQ(work_calls, 0);
    EXPECT_NE(dispatch_request(service, table, request(6, "status")).reply.find("\"result\""), std::string::npos);
    EXPECT_TRUE(dispatch_request(service, table, request(7, "quit")).quit);
}

}  // namespace
}  // namespace zephrakon::service

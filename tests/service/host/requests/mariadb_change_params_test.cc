#include "service/host/requests/mariadb_change_params.h"

#include <gtest/gtest.h>

#include "tests/support/refusal_kept.h"

namespace zephrakon::service {
using namespace core;

namespace {

using nlohmann::json;

// The refusal for these params, or the changes written out.
std::string outcome(const json& params)
{
    Refusal refusal;
    const auto changes = test::kept(read_mariadb_changes(params), refusal);
    if (!changes)
        return refusal.code + ": " + refusal.message;
    json written = json::object();
    for (const auto& [name, value] : changes->ini)
        written["ini"][name] = value ? json(*value) : json(nullptr);
    if (changes->port)
        written["port"] = *changes->port ? json(**changes->port) : json(nullptr);
    if (changes->keep_running)
        written["keep_running"] = *changes->keep_running;
    return written.dump();
}

TEST(MariadbChangeParams, TheFormsThenTheOptionsInNameOrder)
{
    const struct {
        const char* name;
        json params;
        std::string expected;
    } rows[] = {
        {"nothing", {{"series", "11.4"}}, "{}"},
        {"everything",
         {{"ini", {{"Max-Connections", "300"}, {"wait_timeout", nullptr}}}, {"port", 3307}, {"keep_running", false}},
         R"({"ini":{"Max-Connections":"300","wait_timeout":null},"keep_running":false,"port":3307})"},
        {"port back to the start's", {{"port", nullptr}, {"ini", nullptr}}, R"({"port":null})"},
        {"highest port", {{"port", 65535}}, R"({"port":65535})"},
        {"ini not an object",
         {{"ini", json::array()}},
         "bad_params: ini is an object such as {\"max_connections\": \"300\"}"},
        {"low port", {{"port", 80}}, "bad_params: port: a number from 1024 to 65535"},
        {"port past the last", {{"port", 65536}}, "bad_params: port: a number from 1024 to 65535"},
        {"text port", {{"port", "3306"}}, "bad_params: port: a number from 1024 to 65535"},
        {"fraction port", {{"port", 3306.5}}, "bad_params: port: a number from 1024 to 65535"},
        {"keep_running null", {{"keep_running", nullptr}}, "bad_params: keep_running is true or false"},
        {"refused option",
         {{"ini", {{"bind-address", "0.0.0.0"}}}},
         "bad_params: bind-address can't be set: Zephrakon keeps MariaDB on this computer only (127.0.0.1), reached "
         "through its own port"},
        {"number value",
         {{"ini", {{"max_connections", 5}}}},
         "bad_params: max_connections is text, or null for the default"},
        {"the port before the options",
         {{"ini", {{"max_connections", 5}}}, {"port", 80}},
         "bad_params: port: a number from 1024 to 65535"},
        {"keep_running before the options",
         {{"ini", {{"max_connections", 5}}}, {"keep_running", 1}},
         "bad_params: keep_running is true or false"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(outcome(row.params), row.expected);
    }
}

}  // namespace
}  // namespace zephrakon::service

/*
 * Runs read_mariadb_changes over a table of params and compares one text for each row. An accepted
 * request is written out as JSON with just the members it would change, a refused one as its code
 * and message, so both kinds fit the same table.
 */
#include "service/host/requests/mariadb_change_params.h"

#include <gtest/gtest.h>

#include "tests/service/host/requests/params_table.h"

namespace zephrakon::service {
using namespace core;

namespace {

using nlohmann::json;

// The refusal for these params, or the changes written out.
std::string outcome(const json& params)
{
    return test::changes_outcome(params, read_mariadb_changes, [](json& written, const auto& changes) {
        test::write_optional_members(written, "ini", changes.ini);
        // An optional inside an optional: an empty outer one means the port wasn't mentioned, an
        // empty inner one means null was sent, to go back to the start's port.
        if (changes.port)
            written["port"] = *changes.port ? json(**changes.port) : json(nullptr);
        if (changes.keep_running)
            written["keep_running"] = *changes.keep_running;
    });
}

TEST(MariadbChangeParams, TheFormsThenTheOptionsInNameOrder)
{
    // A null port is a change, but a null ini is the same as none. Ports are tried on both sides
    // of the upper limit (65535 passes, 65536 doesn't), and 3306.5 is refused, not rounded. The
    // last two rows each hold two mistakes, and the message shows which check comes first.
    const test::ParamsRow rows[] = {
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
    test::expect_outcomes(rows, outcome);
}

}  // namespace
}  // namespace zephrakon::service

/*
 * Drives the service's connection handling over channel pairs, with a small method table in place
 * of the real one. The first test serves one connection on a thread and checks that a handler's
 * exception becomes an "internal" reply and a log line, after which the connection still answers.
 * The second takes away the means to start a thread and checks that the connection is closed and
 * logged, and that a later one is served.
 */
#include "service/host/connection_loop.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "core/ipc/framing.h"
#include "service/host/requests/method_table.h"
#include "service/host/service.h"
#include "service/host/service_log.h"
#include "tests/support/channel_pair.h"
#include "tests/support/temp_folder.h"
#include "tests/support/thread_limit.h"

namespace zephrakon::service {
using namespace core;

namespace {

// The at() call throws a standard exception for the absent key, whose text the log line below has
// to carry.
std::optional<base::Refusal> throwing_handler(Service&, const nlohmann::json& params, nlohmann::json&)
{
    (void)params.at("missing");
    return std::nullopt;
}

// An int isn't derived from std::exception, so only a catch for everything stops it, and it has no
// text to log.
std::optional<base::Refusal> odd_throwing_handler(Service&, const nlohmann::json&, nlohmann::json&)
{
    throw 7;
}

std::optional<base::Refusal> answering_handler(Service&, const nlohmann::json&, nlohmann::json& result)
{
    result["served"] = true;
    return std::nullopt;
}

const MethodRow Table[] = {
    {"projects.add", throwing_handler, MethodKind::work},
    {"projects.set", odd_throwing_handler, MethodKind::work},
    {"status", answering_handler, MethodKind::status},
};

std::string read_text(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Everything after the time stamp of each line.
std::vector<std::string> logged(const std::filesystem::path& file)
{
    std::vector<std::string> lines;
    std::istringstream in(read_text(file));
    // The stamp has the form YYYY-MM-DDThh:mm:ssZ, 20 characters, and a space follows: the text
    // starts at 21. A line no longer than that is kept whole.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.size() > 21 ? line.substr(21) : line);
    return lines;
}

TEST(ServeClient, AHandlersExceptionIsAnsweredAsInternalLoggedAndTheConnectionGoesOn)
{
    test::TempFolder data;
    Service service;
    service.methods = Table;
    service.log = std::make_unique<ServiceLog>(service_log_path(data.path()));

    struct Row {
        const char* name;
        std::string request;
        std::string reply;
        std::string line;
    };
    // The replies are compared as text, which works because the JSON library writes an object's
    // keys in sorted order: error, id, v. The x in the raw strings is needed where the text itself
    // contains a bracket followed by a quote.
    const std::string internal = R"x({"error":{"code":"internal","message":"Zephrakon couldn't answer )x";
    const std::string see_log = R"x( (an internal error; the service's log has its text)"},"id":)x";
    const Row rows[] = {
        {"a standard exception", R"({"v":1,"id":1,"method":"projects.add","params":{"password":"hunter2"}})",
         internal + "projects.add" + see_log + R"(1,"v":1})",
         "projects.add failed with an internal error: [json.exception.out_of_range.403] key 'missing' not found"},
        {"any other exception", R"({"v":1,"id":2,"method":"projects.set","params":{"password":"hunter2"}})",
         internal + "projects.set" + see_log + R"(2,"v":1})",
         "projects.set failed with an internal error: an exception that isn't a standard one"},
    };
    auto pair = test::make_channel_pair();
    // Serving blocks while it reads, so it gets its own thread and the test plays the client.
    std::thread served([&] { service.serve_client(pair.served); });
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(ipc::write_message(pair.client, row.request));
        EXPECT_EQ(ipc::read_message(pair.client), row.reply);
        // The log is read as soon as the reply is in, with no wait, so the line has to be written
        // before the reply goes out.
        const auto lines = logged(service.log->file());
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), row.line);
    }
    // The same connection is served on.
    ASSERT_TRUE(ipc::write_message(pair.client, R"({"v":1,"id":3,"method":"status"})"));
    EXPECT_EQ(ipc::read_message(pair.client), R"({"id":3,"result":{"served":true},"v":1})");
    // The end of the client's side ends the serving loop; without it the join would never return.
    pair.client.close();
    served.join();

    const std::string text = read_text(service.log->file());
    // The requests carried this value in their parameters, and it must not reach the log.
    EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
    // Picks characters 4, 10, 19 and 20 of the first line: the dash after the year, the T, the Z
    // and the space.
    EXPECT_EQ(text.substr(4, 1) + text.substr(10, 1) + text.substr(19, 2), "-TZ ") << text;
    EXPECT_EQ(std::filesystem::status(service.log->file()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // One line for each of the two failures; the status call that succeeded adds none.
    EXPECT_EQ(logged(service.log->file()).size(), 2u);
}

TEST(HandOverConnection, WithoutAThreadTheConnectionClosesIsLoggedAndTheNextOneIsServed)
{
    test::TempFolder data;
    auto service = std::make_shared<Service>();
    service->methods = Table;
    service->log = std::make_unique<ServiceLog>(service_log_path(data.path()));

    auto refused = test::make_channel_pair();
    {
        // The limit lasts to the end of this block, so it covers the first hand-over and is lifted
        // before the second.
        test::NoNewThreads limit;
        ASSERT_EQ(limit.failure(), "");
        hand_over_connection(service, std::move(refused.served));
    }
    // Nothing to read means the service's side was closed without a reply. The count must be back
    // at 0 as well, or each failed start would use up a place for good.
    EXPECT_EQ(ipc::read_message(refused.client), std::nullopt);
    EXPECT_EQ(service->connections->open(), 0);
    EXPECT_EQ(logged(service->log->file()),
              std::vector<std::string>{
                  "a connection was closed without a reply: can't start a thread (Resource temporarily unavailable)"});

    auto served = test::make_channel_pair();
    hand_over_connection(service, std::move(served.served));
    ASSERT_TRUE(ipc::write_message(served.client, R"({"v":1,"id":4,"method":"status"})"));
    EXPECT_EQ(ipc::read_message(served.client), R"({"id":4,"result":{"served":true},"v":1})");
    served.client.close();
    // Waits for the connection's thread to finish before the temporary folder with the log is
    // removed.
    EXPECT_TRUE(service->connections->wait_for_none(std::chrono::steady_clock::now() + std::chrono::seconds(30)));
}

}  // namespace
}  // namespace zephrakon::service

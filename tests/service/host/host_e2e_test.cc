/*
 * Starts the real service program as a child process and checks it from outside: its replies over
 * the channel, its output, its exit code and the files it leaves. Each process gets an instance
 * value of its own, and usually a temporary data folder, so tests don't meet each other's service.
 * A test connects, sends requests either through round_trip or as raw frames, and may end the
 * service with a quit request. Several tests finish with a plain status request, to show that the
 * service outlived what was done to it.
 */
#include <array>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/ipc/framing.h"
#include "tests/support/channel_calls.h"
#include "tests/support/service_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"

namespace zephrakon::test {
namespace {

using namespace std::chrono_literals;

// The member order matters: data is built first because the process options take its path, and it
// is destroyed last, so the folder outlives the service that uses it.
struct RunningService {
    TempFolder data;
    ServiceProcess process;

    explicit RunningService(const char* tag, bool with_data_folder = true)
        : process(ServiceOptions{
              unique_instance_value(tag), with_data_folder ? std::optional(data.path()) : std::nullopt, {}, {}, {}})
    {
        // Throws because the ASSERT macros return from the function, which a constructor doesn't
        // allow; GoogleTest reports the exception as a failure of the test.
        if (!process.wait_ready())
            throw std::runtime_error("the service didn't come up: " + process.error_output());
    }
};

// Opens a connection of its own, so callers may already have closed theirs. An ASSERT that fails
// in here leaves only this helper, and the calling test runs on.
void quit_and_expect_exit(ServiceProcess& process)
{
    auto connection = connect_for_test(process.instance());
    auto reply = round_trip(connection, request_text(99, "quit"));
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, nlohmann::json::parse(R"({"id":99,"result":{},"v":1})"));
    // A stopping service still serves open connections, so this one is closed before the exit is
    // waited for.
    connection.close();
    EXPECT_EQ(process.wait_exit(10s), 0);
}

TEST(ServiceProgram, VersionArgumentPrintsTheVersionAndLeavesTheChannelAlone)
{
    // The second list has an argument after --version, which must not change the outcome; the
    // trace shows the count, 1 or 2.
    for (std::vector<std::string> arguments :
         {std::vector<std::string>{"--version"}, std::vector<std::string>{"--version", "more"}}) {
        SCOPED_TRACE(arguments.size());
        TempFolder data;
        ServiceProcess process(ServiceOptions{unique_instance_value("version"), data.path(), arguments, {}, {}});
        EXPECT_EQ(process.wait_exit(10s), 0);
        EXPECT_EQ(process.output(), "zephrakond 0.1.0\n");
        // The service writes this file at start, before it takes requests, so its absence shows
        // that the start was never reached.
        EXPECT_FALSE(std::filesystem::exists(data / "integration.json"));
    }
}

TEST(ServiceProgram, OtherArgumentsStartTheService)
{
    TempFolder data;
    // Differs from --version only in the case of one letter, so it pins the match as
    // case-sensitive.
    ServiceProcess process(ServiceOptions{unique_instance_value("upper"), data.path(), {"--Version"}, {}, {}});
    ASSERT_TRUE(process.wait_ready());
    quit_and_expect_exit(process);
    EXPECT_EQ(process.output(), "");
}

TEST(ServiceProgram, ARelativeXdgDataHomeIsIgnoredWhateverItsBytes)
{
    TempFolder home;
    // No data folder is passed, which leaves the choice to the two variables. The XDG value is
    // relative and holds the byte 0xff, which never occurs in UTF-8, so code that treats the path
    // as text would stumble on it.
    ServiceProcess process(ServiceOptions{unique_instance_value("xdg"),
                                          std::nullopt,
                                          {},
                                          {{"XDG_DATA_HOME", "data\xff"}, {"HOME", home.path().string()}},
                                          {}});
    ASSERT_TRUE(process.wait_ready()) << process.error_output();
    auto connection = connect_for_test(process.instance());
    auto listed = round_trip(connection, request_text(1, "projects.list"));
    ASSERT_TRUE(listed);
    EXPECT_TRUE(listed->contains("result")) << listed->dump();
    // With the XDG value ignored, the folder falls back to .local/share below HOME.
    EXPECT_TRUE(std::filesystem::is_directory(home / ".local/share/zephrakon"));
    connection.close();
    quit_and_expect_exit(process);
}

TEST(ServiceProgram, OneServicePerInstanceAndInstancesSideBySide)
{
    RunningService first("single");
    TempFolder data;
    // The option takes the bare value, so the 11 characters of "zephrakond-" are cut off the full
    // instance name. The twin has a data folder of its own, so only the shared instance can make
    // the two collide.
    ServiceProcess twin(ServiceOptions{first.process.instance().substr(11), data.path(), {}, {}, {}});
    EXPECT_EQ(twin.wait_exit(10s), 0);
    EXPECT_EQ(twin.output(), "Zephrakon is already running.\n");
    EXPECT_EQ(twin.error_output(), "");

    RunningService beside("beside");
    auto to_first = connect_for_test(first.process.instance());
    auto to_beside = connect_for_test(beside.process.instance());
    auto first_status = round_trip(to_first, request_text(1, "status"));
    auto beside_status = round_trip(to_beside, request_text(1, "status"));
    ASSERT_TRUE(first_status && beside_status);
    // The process id tells which of the two services answered; both replies would otherwise look
    // alike.
    EXPECT_EQ((*first_status)["result"]["pid"], first.process.pid());
    EXPECT_EQ((*beside_status)["result"]["pid"], beside.process.pid());
}

TEST(ServiceRequests, EnvelopeFaultsAreAnsweredAndTheConnectionGoesOn)
{
    RunningService service("envelope");
    auto connection = connect_for_test(service.process.instance());
    struct Row {
        const char* name;
        std::string request;
        std::string reply;
    };
    // The common tail of the replies to unreadable requests; its closing brace ends the error
    // object, and each row adds the id after it.
    const std::string unreadable = R"("message":"the request couldn't be read"})";
    // The rows run over one connection, so each also shows that the fault before it didn't end the
    // connection. "Status" with a capital is a malformed name and gives bad_request, while
    // "projects.list.x" is well formed but not in the table and gives unknown_method.
    const Row rows[] = {
        {"version 2 keeps the id", R"({"v":2,"id":3,"method":"status"})",
         R"({"error":{"code":"unsupported_version",)" + unreadable + R"(,"id":3,"v":1})"},
        {"no usable id gives id 0", R"({"v":1,"id":"3","method":"status"})",
         R"({"error":{"code":"bad_request",)" + unreadable + R"(,"id":0,"v":1})"},
        {"not JSON", "hello", R"({"error":{"code":"bad_request",)" + unreadable + R"(,"id":0,"v":1})"},
        {"bad method keeps the id", R"({"v":1,"id":8,"method":"Status"})",
         R"({"error":{"code":"bad_request",)" + unreadable + R"(,"id":8,"v":1})"},
        {"unknown method", R"({"v":1,"id":4,"method":"projects.list.x"})",
         R"({"error":{"code":"unknown_method","message":"this Zephrakon doesn't know \"projects.list.x\""},"id":4,"v":1})"},
        {"unknown backup method", R"({"v":1,"id":5,"method":"backup.foo","params":{}})",
         R"({"error":{"code":"unknown_method","message":"this Zephrakon doesn't know \"backup.foo\""},"id":5,"v":1})"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(core::ipc::write_message(connection, row.request));
        // read_message gives an optional, so a connection that ended shows up as a plain mismatch
        // with the expected text.
        EXPECT_EQ(core::ipc::read_message(connection), row.reply);
    }
    auto status = round_trip(connection, request_text(-5, "status"));
    ASSERT_TRUE(status);
    EXPECT_EQ((*status)["id"], -5);
    const auto& result = (*status)["result"];
    EXPECT_EQ(result["version"], "0.1.0");
    EXPECT_EQ(result["pid"], service.process.pid());
    EXPECT_TRUE(result["uptime_s"].is_number_unsigned());
    EXPECT_TRUE(result.contains("memory_bytes"));
    // Version, pid, uptime_s and memory_bytes make four; a field added to the status result has to
    // be counted here too.
    EXPECT_EQ(result.size(), 4u);
}

TEST(ServiceRequests, DeeplyNestedParamsAreRefusedAndTheServiceGoesOn)
{
    RunningService service("nested");
    auto connection = connect_for_test(service.process.instance());
    // 75,000 levels fit in one frame and used to overflow the stack of a handler that copied them.
    const std::string nested = std::string(75000, '[') + std::string(75000, ']');
    // The requests carry id 7, yet the reply has id 0: the text is refused as a whole, before its
    // id is taken over.
    const std::string refused =
        R"({"error":{"code":"bad_request","message":"the request couldn't be read"},"id":0,"v":1})";
    struct Row {
        const char* method;
        const char* key;
    };
    const Row rows[] = {{"shared.get", "php"}, {"shared.set", "php"}, {"php.set", "ini"}, {"projects.php", "ini"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.method);
        ASSERT_TRUE(core::ipc::write_message(connection,
                                             R"({"v":1,"id":7,"method":")" + std::string(row.method) +
                                                 R"(","params":{")" + row.key + R"(":)" + nested + "}}"));
        EXPECT_EQ(core::ipc::read_message(connection), refused);
    }
    auto status = round_trip(connection, request_text(8, "status"));
    ASSERT_TRUE(status);
    // The same process id as at the start, so the service that got the nested requests is the one
    // still answering.
    EXPECT_EQ((*status)["result"]["pid"], service.process.pid());
}

TEST(ServiceRequests, BackToBackRequestsAreAnsweredInOrder)
{
    RunningService service("order");
    auto connection = connect_for_test(service.process.instance());
    // The three requests are written before any reply is read, so the service has later ones
    // waiting while it answers the first.
    for (int id = 1; id <= 3; ++id)
        ASSERT_TRUE(core::ipc::write_message(connection, request_text(id, "status")));
    for (int id = 1; id <= 3; ++id) {
        auto reply = core::ipc::read_message(connection);
        ASSERT_TRUE(reply);
        EXPECT_EQ(nlohmann::json::parse(*reply)["id"], id);
    }
}

TEST(ServiceRequests, OverlongFrameEndsThatConnectionOnly)
{
    RunningService service("overlong");
    auto connection = connect_for_test(service.process.instance());
    // The length is little-endian: 0x10 in the third byte is 16 * 65,536 = 1,048,576, and the
    // first byte adds 1, one more than the largest frame. No body follows, so the header alone
    // must end the connection.
    const std::array<unsigned char, 4> header{0x01, 0x00, 0x10, 0x00};  // 1,048,577
    ASSERT_TRUE(connection.write_all(header.data(), header.size()));
    EXPECT_EQ(core::ipc::read_message(connection), std::nullopt);

    // The largest frame is read; it is no JSON and is answered as such.
    auto other = connect_for_test(service.process.instance());
    ASSERT_TRUE(core::ipc::write_message(other, std::string(1048576, ' ')));
    auto reply = core::ipc::read_message(other);
    ASSERT_TRUE(reply);
    EXPECT_EQ(nlohmann::json::parse(*reply)["error"]["code"], "bad_request");
}

TEST(ServiceRequests, TheSixtyFifthConnectionIsClosedWithoutAReply)
{
    RunningService service("limit");
    // Holding the connections here keeps them open; a dropped one would give its place back and
    // the 65th client would be served.
    std::vector<core::ipc::Connection> open;
    // Each one answered, so each holds a place of its own.
    for (int i = 0; i < 64; ++i)
        open.push_back(connect_served(service.process.instance()));
    // Connecting can succeed even when the service is full, so the refusal is looked for in the
    // round trip, which ends without a reply.
    auto extra = connect_for_test(service.process.instance());
    EXPECT_EQ(round_trip(extra, request_text(1, "status")), std::nullopt);

    // Once one of the 64 ends, a new client is served (its place comes back when its thread ends).
    open.front().close();
    EXPECT_NO_THROW((void)connect_served(service.process.instance()));
}

TEST(ServiceRequests, WithoutADataFolderStatusAndQuitWork)
{
    // The false leaves the data folder out of the options, so nothing that depends on it can be
    // relied on in this test.
    RunningService service("nofolder", false);
    auto connection = connect_for_test(service.process.instance());
    auto status = round_trip(connection, request_text(2, "status"));
    ASSERT_TRUE(status);
    EXPECT_EQ((*status)["result"]["version"], "0.1.0");
    connection.close();
    quit_and_expect_exit(service.process);
    EXPECT_EQ(service.process.error_output(), "");
}

TEST(ServiceShutdown, QuitIsAnsweredThenOpenConnectionsAreStillServed)
{
    RunningService service("quit");
    // Both connections are opened before the quit, since the test is about clients that are
    // already there when stopping begins.
    auto idle = connect_for_test(service.process.instance());
    auto quitting = connect_for_test(service.process.instance());
    auto reply = round_trip(quitting, request_text(7, "quit"));
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, nlohmann::json::parse(R"({"id":7,"result":{},"v":1})"));
    // A second quit on another connection is answered and does nothing more.
    auto second = round_trip(idle, request_text(8, "quit"));
    ASSERT_TRUE(second);
    EXPECT_EQ((*second)["id"], 8);
    auto status = round_trip(idle, request_text(9, "status"));
    ASSERT_TRUE(status);
    EXPECT_EQ((*status)["id"], 9);
    // Both connections stay open and silent: the service ends by itself, with 0.
    EXPECT_EQ(service.process.wait_exit(15s), 0);
}

}  // namespace
}  // namespace zephrakon::test

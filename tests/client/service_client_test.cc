/*
 * Drives ServiceClient over a channel pair whose far end is a scripted thread, and checks how
 * replies are matched and kept and when the connection is still usable afterwards. The thread
 * reads a request, puts its id into the next scripted text and writes that back, so script and
 * calls go in step. Tests that look at the recorded requests join the thread first. The last tests
 * try connect_service and service_answers against absent, badly named and listening instances.
 */
#include "client/service_client.h"

#include <thread>

#include <gtest/gtest.h>

#include "core/ipc/framing.h"
#include "tests/support/channel_pair.h"

namespace zephrakon::client {
namespace {

using nlohmann::json;

// The service's end of a pair: answers each request it reads with the next scripted text (a
// "%ID%" in it becomes the request's id) and records the requests.
class ScriptedService {
public:
    // The thread borrows served, so the Connection must outlive this object; tests declare the
    // pair first, so it is destroyed last.
    ScriptedService(core::ipc::Connection& served, std::vector<std::string> replies)
        : thread_([&served, replies = std::move(replies), this] {
            for (const std::string& reply : replies) {
                auto request = core::ipc::read_message(served);
                if (!request)
                    return;
                requests_.push_back(*request);
                // An id of 7 turns %ID% into 7; a request object without an id gives -1.
                std::string id = std::to_string(json::parse(*request).value("id", -1));
                std::string text = reply;
                if (auto at = text.find("%ID%"); at != std::string::npos)
                    text.replace(at, 4, id);
                if (!core::ipc::write_message(served, text))
                    return;
            }
        })
    {
    }
    ~ScriptedService() { join(); }
    // Tests may join early and the destructor calls this again; joining a thread that is no longer
    // joinable would throw, hence the check.
    void join()
    {
        if (thread_.joinable())
            thread_.join();
    }
    // Read it only after join(): the thread appends without a lock.
    [[nodiscard]] const std::vector<std::string>& requests() const { return requests_; }

private:
    // Declared before thread_ so that it exists when the thread starts, as members are initialized
    // in this order.
    std::vector<std::string> requests_;
    std::thread thread_;
};

TEST(ServiceClient, IdsGrowAndRepliesAreMatched)
{
    auto pair = test::make_channel_pair();
    ServiceClient client(std::move(pair.client));
    ScriptedService service(
        pair.served,
        {
            R"({"v":1,"id":%ID%,"result":{"n":1}})",
            R"({"v":1,"id":0,"error":{"code":"bad_request","message":"the request couldn't be read"}})",
            R"({"v":1,"id":99,"result":{}})",  // another id: dropped, the connection stays usable
            R"({"v":1,"id":0,"result":{}})",   // id 0 only counts for an error
            R"({"v":1,"id":%ID%,"error":{"code":"busy","message":"wait"}})",
        });
    auto first = client.call("status", json());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->id, 1);
    EXPECT_TRUE(first->ok);
    EXPECT_EQ(first->result, (json{{"n", 1}}));
    // An error with id 0 is taken as the answer to the pending call, and the reply carries that
    // call's id, 2, not the 0 from the wire.
    auto second = client.call("status", json::object());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->id, 2);
    EXPECT_FALSE(second->ok);
    EXPECT_EQ(second->code, "bad_request");
    // Calls 3 and 4 get the id 99 reply and the id 0 result. Both count as no reply, yet use up an
    // id, so the next call has id 5.
    EXPECT_FALSE(client.call("status", json()));
    EXPECT_FALSE(client.call("status", json()));
    auto fifth = client.call("projects.set", json{{"name", "a"}});
    ASSERT_TRUE(fifth);
    EXPECT_EQ(fifth->id, 5);
    EXPECT_EQ(fifth->code, "busy");
    EXPECT_EQ(fifth->message, "wait");
    service.join();
    ASSERT_EQ(service.requests().size(), 5u);
    // The null params of the first call go out as an empty object, and the members come in
    // alphabetical order, as nlohmann::json sorts object keys.
    EXPECT_EQ(service.requests()[0], R"({"id":1,"method":"status","params":{},"v":1})");
    EXPECT_EQ(service.requests()[4], R"({"id":5,"method":"projects.set","params":{"name":"a"},"v":1})");
}

TEST(ServiceClient, AKeptReplyIsDecodedOnlyWhenItsTextChanges)
{
    auto pair = test::make_channel_pair();
    ServiceClient client(std::move(pair.client));
    ScriptedService service(
        pair.served,
        {
            R"({"id":%ID%,"result":{"n":1},"v":1})", R"({"id":%ID%,"result":{"n":1},"v":1})",
            R"({"id":%ID%,"result":{"n":2},"v":1})", R"({"error":{"code":"busy","message":"wait"},"id":%ID%,"v":1})",
            R"({"error":{"code":"busy","message":"wait"},"id":%ID%,"v":1})", R"({"id":%ID%,"result":{"n":2},"v":1})",
            R"({"id":99,"result":{"n":2},"v":1})",  // another id: dropped
        });
    const Request request{"projects.list", json::object()};
    KeptReply kept;
    auto first = client.call_kept(request, kept);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->result, (json{{"n", 1}}));
    // The same text after another id: the object decoded before.
    auto again = client.call_kept(request, kept);
    EXPECT_EQ(again, first);
    auto changed = client.call_kept(request, kept);
    ASSERT_TRUE(changed);
    EXPECT_NE(changed, first);
    EXPECT_EQ(changed->result, (json{{"n", 2}}));
    // Refusals are decoded each time and keep nothing.
    auto refused = client.call_kept(request, kept);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, "busy");
    auto refused_again = client.call_kept(request, kept);
    ASSERT_TRUE(refused_again);
    EXPECT_NE(refused_again, refused);
    auto back = client.call_kept(request, kept);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->result, (json{{"n", 2}}));
    // Both replies carry n 2, but the refusals in between emptied kept, so this one was decoded
    // anew.
    EXPECT_NE(back, changed);
    EXPECT_FALSE(client.call_kept(request, kept));
    service.join();
}

TEST(ServiceClient, OversizedRequestUsesAnIdButKeepsTheConnection)
{
    auto pair = test::make_channel_pair();
    ServiceClient client(std::move(pair.client));
    ScriptedService service(pair.served, {R"({"v":1,"id":%ID%,"result":true})"});
    // The blob alone is 1,048,576 bytes, before the JSON around it. The call fails without using
    // up the single scripted reply, which is still there for the next call, the one with id 2.
    EXPECT_FALSE(client.call("x", json{{"blob", std::string(1048576, 'a')}}));
    auto next = client.call("status", json());
    ASSERT_TRUE(next);
    EXPECT_EQ(next->id, 2);
    EXPECT_EQ(next->result, json(true));
}

TEST(ServiceClient, SilentServiceTimesOutAndBreaksTheConnection)
{
    auto pair = test::make_channel_pair();
    ASSERT_TRUE(pair.client.set_time_limit(100));
    ServiceClient client(std::move(pair.client));
    EXPECT_FALSE(client.call("status", json()));  // nobody answers within 100 ms
    // Broken now: the next call fails at once, even though the service would answer it.
    ScriptedService service(pair.served, {R"({"v":1,"id":%ID%,"result":true})"});
    EXPECT_FALSE(client.call("status", json()));
    // Closing here, before service is destroyed, keeps its join() from waiting on a read of an
    // open, quiet channel.
    client.close();
}

TEST(ConnectService, NoServiceMeansAnEmptyError)
{
    // The old text must be cleared: false with no error text means nobody is there, while a bad
    // name is reported in words.
    std::string error = "stale";
    EXPECT_FALSE(connect_service(test::private_instance("none"), error, 1000));
    EXPECT_EQ(error, "");
    EXPECT_FALSE(service_answers(test::private_instance("none")));
    EXPECT_FALSE(connect_service("Bad Name", error, 1000));
    EXPECT_EQ(error, "invalid instance name");
}

TEST(ConnectService, ConnectsToAListenerOfThisUser)
{
    auto pair = test::make_channel_pair();
    std::string error = "stale";
    EXPECT_TRUE(connect_service(pair.instance, error, 1000).has_value()) << error;
    EXPECT_EQ(error, "");
    EXPECT_TRUE(service_answers(pair.instance));
}

}  // namespace
}  // namespace zephrakon::client

#include <atomic>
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

constexpr int Clients = 64;
constexpr int WarmUpRequests = 200;
constexpr int Requests = 1000;

// Each client sends its requests one after another with ids from `first` to `last`, taking only
// replies that carry the id just sent. Counts every request answered correctly.
void run_client(core::ipc::Connection& connection, int client, int first, int last, std::atomic<int>& answered,
                std::atomic<int>& wrong)
{
    for (int n = first; n <= last; ++n) {
        std::int64_t id = static_cast<std::int64_t>(client) * 1000000 + n;
        const char* method = n % 2 == 0 ? "status" : "no.such_method";
        auto reply = round_trip(connection, request_text(id, method));
        if (reply && (*reply)["id"] == id && (*reply)["v"] == 1)
            ++answered;
        else
            ++wrong;
    }
}

// One thread per connection, all at once. The connections stay open from round to round, so
// the service never sees more than 64.
void run_round(std::vector<core::ipc::Connection>& connections, int first, int last, std::atomic<int>& answered,
               std::atomic<int>& wrong)
{
    std::vector<std::thread> clients;
    for (int client = 0; client < Clients; ++client)
        clients.emplace_back([&, client] {
            try {
                run_client(connections[client], client, first, last, answered, wrong);
            } catch (...) {
                wrong += last - first + 1;
            }
        });
    for (auto& client : clients)
        client.join();
}

TEST(ServiceLoad, SixtyFourClientsEachGetEveryReplyAndMemoryStaysFlat)
{
    TempFolder data;
    // Freed memory must count as free under AddressSanitizer too, or its quarantine looks like a leak.
    ServiceProcess process(
        ServiceOptions{unique_instance_value("load"),
                       data.path(),
                       {},
                       {{"ASAN_OPTIONS", "quarantine_size_mb=0:thread_local_quarantine_size_kb=0:detect_leaks=0"}},
                       {}});
    ASSERT_TRUE(process.wait_ready());

    std::atomic<int> answered{0};
    std::atomic<int> wrong{0};
    std::vector<core::ipc::Connection> connections;
    for (int client = 0; client < Clients; ++client)
        connections.push_back(connect_served(process.instance()));
    run_round(connections, 1, WarmUpRequests, answered, wrong);
    auto warm = process.resident_bytes();
    run_round(connections, WarmUpRequests + 1, Requests, answered, wrong);
    auto after = process.resident_bytes();
    connections.clear();

    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(answered.load(), Clients * Requests);
    ASSERT_TRUE(warm && after);
    // Generous: real growth per request would be hundreds of megabytes over 51,200 more requests.
    EXPECT_LT(*after, *warm + *warm / 2 + 16 * 1024 * 1024) << "warm " << *warm << ", after " << *after;
    RecordProperty("resident_bytes_warm", std::to_string(*warm));
    RecordProperty("resident_bytes_after", std::to_string(*after));

    // The 64 places come back as their threads end.
    auto connection = connect_served(process.instance());
    ASSERT_TRUE(round_trip(connection, request_text(1, "quit")));
    connection.close();
    EXPECT_EQ(process.wait_exit(std::chrono::seconds(15)), 0);
}

}  // namespace
}  // namespace zephrakon::test

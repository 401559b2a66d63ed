/*
 * Runs the curl transport against a local HTTPS server. The fixture makes a transport that is
 * given the server's CA file, and its helper collects the response, the body and the number of
 * blocks from one transfer. The tests then cover redirects and address checks, answers without a
 * file, stopping by the sink, by the cancel flag or by time, and a server whose certificate isn't
 * accepted.
 */
#include "service/runtimes/curl_transport.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "tests/service/runtimes/https_server_test.h"

namespace zephrakon::service {
using namespace core;

namespace {

class CurlTransportTest : public test::HttpsServerTest {
protected:
    void SetUp() override
    {
        // Has to come first, because server_ is used on the lines after it.
        HttpsServerTest::SetUp();
        transport_ = make_curl_transport(server_->ca_file());
        ASSERT_TRUE(transport_);
        server_->serve("file.bin", content_);
    }

    struct Received {
        HttpResponse response;
        std::string body;
        // Counts sink calls, so a test can tell "never called" from "called and then stopped".
        int blocks = 0;
    };
    Received get(
        const std::string& address, GetOptions options = {},
        const std::function<bool(int)>& go_on = [](int) { return true; })
    {
        Received received;
        received.response = transport_->get(address, options, [&](std::span<const std::uint8_t> block) {
            // EXPECT and not ASSERT: a fatal assertion returns without a value, which a lambda
            // returning bool can't do.
            EXPECT_LE(block.size(), 65'536u);
            received.body.append(reinterpret_cast<const char*>(block.data()), block.size());
            // Counted before the call, so go_on sees 1 for the first block.
            return go_on(++received.blocks);
        });
        return received;
    }

    std::unique_ptr<HttpTransport> transport_;
    // At 300,004 bytes it can't arrive in fewer than five blocks of 65,536, so a transfer can be
    // stopped partway.
    const std::string content_ = std::string(300'000, 'c') + "tail";
};

TEST_F(CurlTransportTest, FollowsRedirectsOnlyWithinTheRules)
{
    struct Row {
        const char* name;
        std::string address;
        int status;
        // Empty for a transfer that worked; the refused rows pair their text with status 0.
        const char* error;
    };
    const Row rows[] = {
        {"plain file", server_->url("/file.bin"), 200, ""},
        {"five redirects", server_->url("/redirect/5/file.bin"), 200, ""},
        {"a relative redirect", server_->url("/relative/file.bin"), 200, ""},
        {"a sixth redirect", server_->url("/redirect/6/file.bin"), 0,
         "the server redirected to an address that isn't allowed"},
        {"a redirect to http", server_->url("/to-http/file.bin"), 0,
         "the server redirected to an address that isn't https"},
        {"http", "http://127.0.0.1:" + std::to_string(server_->port()) + "/file.bin", 0,
         "the address isn't a valid https address"},
        {"ill-formed UTF-8", server_->url("/\xff"), 0, "the address isn't a valid https address"},
        {"no host", "https:///file.bin", 0, "the address isn't a valid https address"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Received received = get(row.address);
        EXPECT_EQ(received.response.status, row.status);
        EXPECT_EQ(received.response.error, row.error);
        // A refused address must not deliver a single byte to the sink, not even from a redirect
        // answer.
        EXPECT_EQ(received.body, row.status == 200 ? content_ : "");
    }
}

TEST_F(CurlTransportTest, ReadsNoBodyOfOtherAnswersAndStopsForTheSink)
{
    Received received = get(server_->url("/missing.bin"));
    EXPECT_EQ(received.response.status, 404);
    EXPECT_EQ(received.response.error, "");
    // A 404 is an answer and not a transport failure: its status is kept, the error stays empty
    // and the sink is never called.
    EXPECT_EQ(received.blocks, 0);
    ASSERT_TRUE(received.response.date);
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The date is in seconds since the Unix epoch; an hour of leeway is plenty for a server on the
    // same machine.
    EXPECT_LT(std::abs(*received.response.date - now), 3600);

    // A sink that returns false ends the transfer after that block, but this isn't an error: the
    // status stays 200.
    received = get(server_->url("/file.bin"), {}, [](int) { return false; });
    EXPECT_EQ(received.response.status, 200);
    EXPECT_EQ(received.response.error, "");
    EXPECT_EQ(received.blocks, 1);
}

TEST_F(CurlTransportTest, GivesUpOnCancelAndAtTheTimeLimit)
{
    std::atomic<bool> cancel{false};
    GetOptions options;
    options.cancel = &cancel;
    // The sink sets the flag but still returns true, so only the flag can end this transfer.
    Received received = get(server_->url("/slow/file.bin"), options, [&](int) {
        cancel = true;
        return true;
    });
    EXPECT_EQ(received.response.status, 0);
    EXPECT_EQ(received.response.error, "cancelled");
    EXPECT_LT(received.body.size(), content_.size());

    GetOptions short_limit;
    // One second is shorter than the slow answer takes, so the limit ends it with its own message,
    // distinct from "cancelled".
    short_limit.limit_seconds = 1;
    received = get(server_->url("/slow/file.bin"), short_limit);
    EXPECT_EQ(received.response.status, 0);
    EXPECT_EQ(received.response.error, "the download took too long");
}

TEST_F(CurlTransportTest, RefusesAServerItDoesNotTrust)
{
    // Made without the test server's ca_file(), unlike the fixture's transport, so the same
    // address must now fail in the TLS handshake.
    auto system_trust = make_curl_transport({});
    ASSERT_TRUE(system_trust);
    const HttpResponse response =
        system_trust->get(server_->url("/file.bin"), {}, [](std::span<const std::uint8_t>) { return true; });
    EXPECT_EQ(response.status, 0);
    EXPECT_EQ(response.error, "the secure connection failed (certificate or TLS problem)");
}

}  // namespace
}  // namespace zephrakon::service

/*
 * Fetches a runtime list and its signature through a scripted transport and checks the stage,
 * failure and message that refresh_runtime_list reports. The fixture fixes the time, signs the
 * lists and records each sleep instead of waiting. The recorded sleeps then show whether a retry
 * was made. The tests cover files that fail outright, a list and signature that don't belong
 * together, and an expired list, where the server's date decides whether the computer's clock is
 * blamed.
 */
#include "service/runtimes/runtime_list_fetch.h"

#include <gtest/gtest.h>

#include "tests/service/runtimes/fake_transport.h"
#include "tests/support/list_signer.h"

namespace zephrakon::service {
using namespace core;

namespace {

using nlohmann::json;
using test::FakeTransport;

constexpr std::int64_t Now = 1'800'000'000;
const std::string ListUrl = "https://feed/manifest.json";
const std::string SignatureUrl = "https://feed/manifest.json.sig";

class RuntimeListFetch : public ::testing::Test {
protected:
    // The sleep callback captures this, so the result may be used only while the fixture lives. It
    // notes the delay and returns at once, so the 3 seconds cost no test time.
    ListTrust trust()
    {
        ListTrust trust;
        trust.keys = {signer_.trusted_key()};
        trust.now = Now;
        trust.retry_delay_ms = 3000;
        trust.sleep = [this](std::int64_t ms) { sleeps_.push_back(ms); };
        return trust;
    }
    // Two lists with different expiry times differ in their bytes, which is enough for the
    // signature of one not to fit the other.
    std::string list(const std::string& expires = "2027-01-16T08:00:00Z") const
    {
        return json{{"schema", 1}, {"sequence", 3}, {"expires", expires}, {"runtimes", json::array()}}.dump();
    }
    // Just the list's answer carries the server's date. The signature is passed in, so a test can
    // serve one that was made for another list.
    void serve(const std::string& manifest, const std::string& signature, std::optional<std::int64_t> date = {})
    {
        transport_.answer(ListUrl, {200, manifest, "", date});
        transport_.answer(SignatureUrl, {200, signature});
    }

    test::ListSigner signer_{"release-1"};
    FakeTransport transport_;
    std::vector<std::int64_t> sleeps_;
};

TEST_F(RuntimeListFetch, StopsAtTheFirstFailingFile)
{
    struct Row {
        const char* name;
        FakeTransport::Answer signature;
        FakeTransport::Answer manifest;
        ListFetchStage stage;
        std::string message;
    };
    // 4,097 and 1,048,577 are one byte more than 4 KiB and 1 MiB. A status of 0 stands for no
    // answer, and the text with it ends up in the message. In the 404 row the signature "{}" is
    // damaged too, yet the status is what gets reported, so the signature isn't judged until the
    // list has arrived.
    const Row rows[] = {
        {"signature too large",
         {200, std::string(4097, '{')},
         {200, "{}"},
         ListFetchStage::too_large,
         SignatureUrl + " is larger than any runtime list could be"},
        {"list too large",
         {200, "{}"},
         {200, std::string(1'048'577, ' ')},
         ListFetchStage::too_large,
         ListUrl + " is larger than any runtime list could be"},
        {"404 for the list",
         {200, "{}"},
         {404},
         ListFetchStage::http_status,
         "couldn't fetch the runtime list: the server answered 404 for " + ListUrl},
        {"no answer",
         {0, "", "couldn't connect to the server"},
         {200, "{}"},
         ListFetchStage::network,
         "couldn't fetch the runtime list: couldn't connect to the server"},
        {"refused", {200, "{}"}, {200, "{}"}, ListFetchStage::rejected, "the signature file is damaged"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        transport_.answer(SignatureUrl, row.signature);
        transport_.answer(ListUrl, row.manifest);
        const ListFetch fetch = refresh_runtime_list(transport_, ListUrl, SignatureUrl, trust());
        EXPECT_EQ(fetch.stage, row.stage);
        EXPECT_EQ(fetch.message, row.message);
        EXPECT_FALSE(fetch.manifest);
    }
    // None of these failures is worth a second try, and that includes the damaged signature file
    // in the last row.
    EXPECT_TRUE(sleeps_.empty());
}

TEST_F(RuntimeListFetch, RetriesABadSignatureOnceAfterTheDelay)
{
    const std::string good = list();
    const std::string stale = list("2027-01-17T08:00:00Z");
    // The first fetch gets a list the signature doesn't fit and the second gets the right one, as
    // happens when the server's files are replaced between two requests.
    transport_.answer_in_turn(ListUrl, {{200, stale}, {200, good}});
    transport_.answer(SignatureUrl, {200, signer_.sign(good)});
    ListFetch fetch = refresh_runtime_list(transport_, ListUrl, SignatureUrl, trust());
    ASSERT_TRUE(fetch.manifest);
    EXPECT_EQ(fetch.stage, ListFetchStage::ok);
    EXPECT_EQ(fetch.manifest_bytes, good);
    // Signing the same bytes again must give the same signature for this comparison to hold.
    EXPECT_EQ(fetch.signature_bytes, signer_.sign(good));
    EXPECT_EQ(fetch.key_id, "release-1");
    // One entry means one retry, made after the delay set in trust().
    EXPECT_EQ(sleeps_, (std::vector<std::int64_t>{3000}));

    sleeps_.clear();
    // The list now stays wrong, so the second try fails as well. There is still just one sleep,
    // which shows that the retry isn't repeated.
    serve(stale, signer_.sign(good));
    fetch = refresh_runtime_list(transport_, ListUrl, SignatureUrl, trust());
    EXPECT_EQ(fetch.failure, ListFailure::bad_signature);
    EXPECT_EQ(sleeps_, (std::vector<std::int64_t>{3000}));

    sleeps_.clear();
    std::atomic<bool> cancel{true};
    ListTrust cancelled = trust();
    // The flag is set before the call, so the retry has to be given up before its sleep. The
    // result is then the failure of the first try.
    cancelled.cancel = &cancel;
    transport_.honour_cancel = false;  // the flag is set once the first fetch is in
    fetch = refresh_runtime_list(transport_, ListUrl, SignatureUrl, cancelled);
    EXPECT_EQ(fetch.failure, ListFailure::bad_signature);
    EXPECT_TRUE(sleeps_.empty());
}

TEST_F(RuntimeListFetch, NamesAWrongClockForAnExpiredList)
{
    // An hour before Now, so the list has expired in each row and only the server's date changes
    // the message.
    const std::string expired = list("2027-01-15T07:00:00Z");
    struct Row {
        const char* name;
        std::optional<std::int64_t> server_date;
        std::string message;
    };
    const std::string server_side =
        "the runtime list on the server has expired. This is a problem on our side; please try again later";
    // A difference of up to 3,600 seconds is put down to the server, and one second more to the
    // computer's clock, whichever of the two is ahead. Now - 3601 is 06:59:59 and is shown as
    // 06:59, so the seconds are cut and not rounded.
    const Row rows[] = {
        {"no server date", std::nullopt, server_side},
        {"an hour apart", Now - 3600, server_side},
        {"an hour and a second behind", Now - 3601,
         "your computer's date or time looks wrong: it says 2027-01-15 08:00 UTC, the server says 2027-01-15 06:59 "
         "UTC. Set the correct date and time, then try again"},
        {"a day ahead", Now + 86'400,
         "your computer's date or time looks wrong: it says 2027-01-15 08:00 UTC, the server says 2027-01-16 08:00 "
         "UTC. Set the correct date and time, then try again"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The expired list is correctly signed. With a signature that didn't fit, the failure
        // would be the signature's and not the expiry.
        serve(expired, signer_.sign(expired), row.server_date);
        const ListFetch fetch = refresh_runtime_list(transport_, ListUrl, SignatureUrl, trust());
        EXPECT_EQ(fetch.stage, ListFetchStage::rejected);
        EXPECT_EQ(fetch.failure, ListFailure::expired);
        EXPECT_EQ(fetch.message, row.message);
    }
}

}  // namespace
}  // namespace zephrakon::service

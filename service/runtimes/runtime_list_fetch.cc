/*
 * Downloads the signature and the list, has parse_runtime_list judge them, and sorts what went
 * wrong into stages: too large, HTTP status, network or rejected. refresh_runtime_list wraps that
 * single attempt with one retry and a clearer message for an expired list. The server's date
 * travels beside the result, so that it is there even when the list is refused.
 */
#include "service/runtimes/runtime_list_fetch.h"

#include <chrono>
#include <string>
#include <thread>

#include "service/runtimes/runtime_list_check.h"
#include "service/runtimes/utc_time.h"

namespace zephrakon::service {
using namespace core;

namespace {

constexpr std::size_t MaxSignatureBytes = 4096;
constexpr std::size_t MaxListBytes = 1'048'576;
constexpr std::int64_t ClockToleranceSeconds = 3600;

// Waits through trust.sleep when it is set, else on the steady clock, which a change of the
// computer's time during the wait doesn't affect.
void wait_before_retry(const ListTrust& trust)
{
    if (trust.sleep) {
        trust.sleep(trust.retry_delay_ms);
        return;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(trust.retry_delay_ms);
    while (std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_until(until);
}

}  // namespace

bool check_list_fetch(const Fetched& fetched, std::string_view address, ListFetch& fetch)
{
    // Size comes before status, so a 200 answer over its cap is still refused.
    if (fetched.too_large) {
        fetch.stage = ListFetchStage::too_large;
        fetch.message = std::string(address) + " is larger than any runtime list could be";
        return false;
    }
    if (fetched.status == 200)
        return true;
    if (fetched.status != 0) {
        fetch.stage = ListFetchStage::http_status;
        fetch.message = "couldn't fetch the runtime list: the server answered " + std::to_string(fetched.status) +
            " for " + std::string(address);
        return false;
    }
    // Status 0 stands for no HTTP answer at all, so the transport's own error text is the reason.
    fetch.stage = ListFetchStage::network;
    fetch.message = "couldn't fetch the runtime list: " + fetched.error;
    return false;
}

ListFetch fetch_runtime_list(HttpTransport& transport, std::string_view list_address,
                             std::string_view signature_address, const ListTrust& trust,
                             const std::atomic<bool>* cancel, std::optional<std::int64_t>& server_date)
{
    ListFetch fetch;
    // Cleared first, so that a second attempt which fails early can't leave the first attempt's
    // date behind.
    server_date.reset();
    const Fetched signature = fetch_small(transport, signature_address, MaxSignatureBytes, cancel);
    if (!check_list_fetch(signature, signature_address, fetch))
        return fetch;
    const Fetched list = fetch_small(transport, list_address, MaxListBytes, cancel);
    if (!check_list_fetch(list, list_address, fetch))
        return fetch;
    // Set before the check: refresh_runtime_list needs the date exactly when the list is rejected
    // as expired.
    server_date = list.date ? list.date : signature.date;

    ListCheck check = parse_runtime_list(list.body, signature.body, trust);
    if (!check.manifest) {
        fetch.stage = ListFetchStage::rejected;
        fetch.failure = check.failure;
        fetch.message = std::move(check.message);
        return fetch;
    }
    fetch.manifest = std::move(check.manifest);
    fetch.key_id = std::move(check.key_id);
    fetch.warnings = std::move(check.warnings);
    // Kept byte for byte as received, since the signature holds for these bytes and not for the
    // list written out anew.
    fetch.manifest_bytes = list.body;
    fetch.signature_bytes = signature.body;
    return fetch;
}

ListFetch refresh_runtime_list(HttpTransport& transport, std::string_view list_address,
                               std::string_view signature_address, const ListTrust& trust)
{
    std::optional<std::int64_t> server_date;
    ListFetch fetch = fetch_runtime_list(transport, list_address, signature_address, trust, trust.cancel, server_date);
    // Other failures aren't retried, and the second answer stands whatever it is. A cancelled
    // fetch skips the wait.
    if (fetch.stage == ListFetchStage::rejected && fetch.failure == ListFailure::bad_signature &&
        (trust.cancel == nullptr || !trust.cancel->load())) {
        wait_before_retry(trust);
        fetch = fetch_runtime_list(transport, list_address, signature_address, trust, trust.cancel, server_date);
    }
    if (fetch.stage == ListFetchStage::rejected && fetch.failure == ListFailure::expired) {
        // The two differences cover a clock that is ahead and one that is behind. At exactly 3600
        // seconds apart the clock isn't blamed and the message names the server's list; at 3601 it
        // is the clock.
        if (server_date &&
            (*server_date - trust.now > ClockToleranceSeconds || trust.now - *server_date > ClockToleranceSeconds))
            fetch.message = "your computer's date or time looks wrong: it says " + format_utc_minutes(trust.now) +
                ", the server says " + format_utc_minutes(*server_date) +
                ". Set the correct date and time, then try again";
        else
            fetch.message =
                "the runtime list on the server has expired. This is a problem on our side; please try again later";
    }
    return fetch;
}

}  // namespace zephrakon::service

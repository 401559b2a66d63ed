/*
 * Performs HTTPS GETs and follows redirects itself, so that the scheme and the number of hops are
 * checked at each step. Failures come back as a response with status 0 and an error text, not as
 * exceptions thrown here, and the body goes to the caller's sink along the way.
 */
#include "service/runtimes/curl_transport.h"

#include <chrono>
#include <string>

#include "core/encodings/text_paths.h"
#include "core/version/product_version.h"
#include "service/runtimes/utc_time.h"

namespace zephrakon::service {
using namespace core;

namespace {

constexpr int MaxRedirects = 5;
constexpr std::size_t MaxDateLength = 4096;

// Other statuses in the 300s, such as 304, are handed back to the caller as ordinary answers.
bool is_followed_redirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The status keeps its default, which is how callers tell a failed transfer from a server's
// answer.
HttpResponse refusal(std::string error)
{
    HttpResponse response;
    response.error = std::move(error);
    return response;
}

}  // namespace

CurlTransport::CurlTransport(platform::HttpsClient client)
    : client_(std::move(client))
{
}

HttpResponse CurlTransport::get(std::string_view address, const GetOptions& options, const BodySink& sink)
{
    std::string url(address);
    // libcurl would read "https:///x" as the host x; an address names its host right after "//".
    const bool names_host = url.size() > 8 && url[8] != '/';
    if (!is_valid_utf8(url) || !url.starts_with("https://") || !names_host || !platform::is_https_address(url))
        return refusal("the address isn't a valid https address");

    platform::HttpsExchangeOptions exchange_options;
    // Set once, before the loop, so the limit covers the whole chain of redirects and not each hop
    // anew.
    exchange_options.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.limit_seconds);
    exchange_options.cancel = options.cancel;
    for (int redirects = 0;; ++redirects) {
        const platform::HttpsExchange exchange = client_.get(url, exchange_options, sink);
        switch (exchange.end) {
        case platform::HttpsEnd::cancelled:
            return refusal("cancelled");
        case platform::HttpsEnd::timed_out:
            return refusal("the download took too long");
        case platform::HttpsEnd::failed:
            return refusal(exchange.error);
        case platform::HttpsEnd::answered:
        case platform::HttpsEnd::sink_stopped:
            // A stopped sink is not an error here: the caller's own sink knows why it stopped, and
            // the response still carries the status.
            break;
        }
        if (is_followed_redirect(exchange.status) && !exchange.redirect_url.empty()) {
            if (!exchange.redirect_url.starts_with("https://"))
                return refusal("the server redirected to an address that isn't https");
            // `redirects` counts the hops already followed, so values 0 to 4 let another one
            // through and the sixth redirect is refused.
            if (redirects == MaxRedirects)
                return refusal("the server redirected to an address that isn't allowed");
            url = exchange.redirect_url;
            continue;
        }
        HttpResponse response;
        response.status = exchange.status;
        // A missing or overlong date header is skipped without failing the download; the response
        // just has no parsed date.
        if (!exchange.date.empty() && exchange.date.size() <= MaxDateLength)
            response.date = parse_http_date(exchange.date);
        return response;
    }
}

std::unique_ptr<HttpTransport> make_curl_transport(const std::filesystem::path& ca_file)
{
    return std::make_unique<CurlTransport>(
        platform::HttpsClient::create("Zephrakon/" + std::string(core::product_version()), ca_file));
}

}  // namespace zephrakon::service

/*
 * Runs one GET through libcurl's multi interface, so that the calling thread can look at the
 * cancel flag and the deadline between short waits. The get method loads the library, sets up an
 * easy handle and lets drive pump it; meanwhile the header and body callbacks record what they see
 * in a shared Transfer. Once libcurl reports an end, read_outcome combines its code with those
 * records into the HttpsExchange. The library has to outlive the handles, and the Transfer has to
 * outlive the pumping.
 */
#include "platform/https/https_client.h"

#include <algorithm>
#include <cctype>

#include "platform/https/curl_library.h"

namespace zephrakon::platform {
namespace {

constexpr long ConnectTimeoutMs = 15'000;
constexpr long StalledSeconds = 30;  // no byte for this long ends the transfer
// Caps each wait in drive, and with it how late a raised cancel flag is noticed.
constexpr std::chrono::milliseconds PollStep{200};

// Frees a libcurl handle with the loaded library's clean-up function.
template <typename Handle, typename Cleanup>
struct CurlDeleter {
    // Points into the loaded library, so a handle has to be freed before its CurlLibrary goes.
    Cleanup cleanup;
    void operator()(Handle* handle) const { cleanup(handle); }
};
template <typename Handle, typename Cleanup>
using CurlHandle = std::unique_ptr<Handle, CurlDeleter<Handle, Cleanup>>;

// What the callbacks of one transfer share with the loop that drives it.
struct Transfer {
    const CurlLibrary* curl = nullptr;    // the loaded library the callbacks call
    CURL* easy = nullptr;                 // the handle the callbacks ask for the status code
    const HttpsBodySink* sink = nullptr;  // the caller's body sink
    std::string date;                     // the Date header of the latest answer seen
    bool not_ok = false;                  // the answer wasn't 200: its body was refused
    bool sink_stopped = false;            // the sink answered false
};

// The prefix must be given in lower case, as only the text is folded.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

// libcurl calls this for each header line, which isn't null-terminated. Returning anything but the
// full size would abort the transfer. From "Date: X\r\n", substr(5) leaves " X\r\n" and trim gives
// "X".
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    // Each answer (an interim 1xx too) begins with its status line; only the last one's Date counts.
    if (starts_with_ignoring_case(line, "http/"))
        transfer.date.clear();
    else if (starts_with_ignoring_case(line, "date:"))
        transfer.date = std::string(trim(line.substr(5)));
    return size * count;
}

// Returning 0 for a block makes libcurl end the transfer with CURLE_WRITE_ERROR; the flag set
// beforehand lets read_outcome tell this deliberate stop from a real failure.
std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    long status = 0;
    transfer.curl->easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    // A 404 with a body stops at its first block. One without a body never gets here and ends with
    // CURLE_OK; both are reported as answered.
    if (status != 200) {
        transfer.not_ok = true;
        return 0;
    }
    const std::span<const std::uint8_t> block(reinterpret_cast<const std::uint8_t*>(data), size * count);
    if (!(*transfer.sink)(block)) {
        transfer.sink_stopped = true;
        return 0;
    }
    return size * count;
}

std::string error_text(const CurlLibrary& curl, int curl_code);

// libcurl copies the string options but keeps the bare pointer to the transfer, which therefore
// must stay in place while the handle is driven.
void set_options(const CurlLibrary& curl, CURL* handle, const std::string& url, const std::string& user_agent,
                 const std::filesystem::path& ca_file, Transfer& transfer)
{
    curl.easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl.easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
    curl.easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // With following off, a 3xx answer ends the exchange and its target is read through
    // CURLINFO_REDIRECT_URL.
    curl.easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easy_setopt(handle, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl.easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca_file.empty())
        curl.easy_setopt(handle, CURLOPT_CAINFO, ca_file.c_str());
    curl.easy_setopt(handle, CURLOPT_USERAGENT, user_agent.c_str());
    // Keeps libcurl from using signals, which are process-wide, as several threads may be in a
    // transfer at once.
    curl.easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, ConnectTimeoutMs);
    // Together with the next option: under 1 byte per second for 30 seconds ends the transfer with
    // CURLE_OPERATION_TIMEDOUT. That is reported as failed, whereas timed_out is kept for the
    // caller's deadline.
    curl.easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl.easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, StalledSeconds);
    curl.easy_setopt(handle, CURLOPT_BUFFERSIZE, 65'536L);
    curl.easy_setopt(handle, CURLOPT_HEADERFUNCTION, on_header);
    curl.easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
    curl.easy_setopt(handle, CURLOPT_WRITEFUNCTION, on_body);
    curl.easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
}

// Runs the transfer until it ends; no value when it was abandoned (`result` then says why).
std::optional<CURLcode> drive(const CurlLibrary& curl, CURLM* multi, const HttpsExchangeOptions& options,
                              HttpsExchange& result)
{
    for (;;) {
        int running = 0;
        // Does what can be done without waiting, calling the callbacks on this thread. On an
        // error, `end` keeps its initial value, failed.
        if (curl.multi_perform(multi, &running) != CURLM_OK) {
            result.error = "libcurl failed to drive the transfer";
            return std::nullopt;
        }
        int queued = 0;
        std::optional<CURLcode> outcome;
        while (CURLMsg* message = curl.multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE)
                outcome = message->data.result;
        }
        // Looked at before the flag and the deadline, so a transfer that finished in this round
        // keeps its outcome even if either has come due.
        if (outcome)
            return outcome;
        if (options.cancel != nullptr && options.cancel->load()) {
            result.end = HttpsEnd::cancelled;
            return std::nullopt;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= options.deadline) {
            result.end = HttpsEnd::timed_out;
            return std::nullopt;
        }
        // With 5 s left the wait is 200 ms, with 50 ms left it is 50 ms; activity on the
        // connection ends it sooner.
        const auto wait = std::min<std::chrono::steady_clock::duration>(PollStep, options.deadline - now);
        const auto wait_ms = std::chrono::duration_cast<std::chrono::milliseconds>(wait).count();
        // At least 1 ms: a remainder of 0.4 ms is cut to 0, which would make the loop spin until
        // the deadline.
        curl.multi_poll(multi, nullptr, 0, static_cast<int>(std::max<long long>(wait_ms, 1)), nullptr);
    }
}

void read_outcome(const CurlLibrary& curl, CURL* handle, CURLcode outcome, const Transfer& transfer,
                  HttpsExchange& result)
{
    long status = 0;
    curl.easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    // A write error counts as an answer only when on_body caused it on purpose; without either
    // flag it is a failure like other codes.
    if (outcome == CURLE_OK || (outcome == CURLE_WRITE_ERROR && (transfer.not_ok || transfer.sink_stopped))) {
        result.end = transfer.sink_stopped ? HttpsEnd::sink_stopped : HttpsEnd::answered;
        result.status = static_cast<int>(status);
        result.date = transfer.date;
        char* location = nullptr;
        // The text belongs to the handle, so it is copied into the result before the handle is
        // freed.
        if (status >= 300 && status < 400 && curl.easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location) == CURLE_OK &&
            location != nullptr)
            result.redirect_url = location;
    } else {
        result.end = HttpsEnd::failed;
        result.error = error_text(curl, outcome);
    }
}

bool address_is_https(const CurlLibrary& curl, const std::string& text)
{
    CurlHandle<CURLU, decltype(curl.url_cleanup)> parsed(curl.url_init(), {curl.url_cleanup});
    // Without flags libcurl guesses no scheme, so "example.org/x" is refused rather than
    // completed.
    if (!parsed || curl.url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
        return false;
    char* scheme = nullptr;
    char* host = nullptr;
    bool https = false;
    if (curl.url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl.url_get(parsed.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK)
        https = std::string_view(scheme) == "https" && host[0] != '\0';
    // Both strings were allocated by libcurl and must go back to it; one that was never filled is
    // null, which curl_free accepts.
    curl.free_memory(scheme);
    curl.free_memory(host);
    return https;
}

// Groups the common codes under one plain reason each. Other codes get libcurl's own text without
// its trailing dots and spaces, followed by the number: "Some text." with code 99 becomes "Some
// text (99)".
std::string error_text(const CurlLibrary& curl, int curl_code)
{
    switch (curl_code) {
    case CURLE_OPERATION_TIMEDOUT:
        return "the server didn't answer in time";
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return "the address isn't a valid https address";
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return "the server's name couldn't be found (no internet?)";
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return "couldn't connect to the server";
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_CRL_BADFILE:
        return "the secure connection failed (certificate or TLS problem)";
    case CURLE_TOO_MANY_REDIRECTS:
        return "the server redirected to an address that isn't allowed";
    default:
        break;
    }
    std::string text = curl.easy_strerror(static_cast<CURLcode>(curl_code));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    if (text.empty())
        text = "network error";
    return text + " (" + std::to_string(curl_code) + ")";
}

}  // namespace

HttpsClient HttpsClient::create(std::string user_agent, std::filesystem::path ca_file)
{
    // libcurl is loaded by each exchange, not here: a client lives as long as the service does.
    return HttpsClient(std::move(user_agent), std::move(ca_file));
}

HttpsClient::HttpsClient(std::string user_agent, std::filesystem::path ca_file)
    : user_agent_(std::move(user_agent))
    , ca_file_(std::move(ca_file))
{
}

HttpsExchange HttpsClient::get(const std::string& url, const HttpsExchangeOptions& options,
                               const HttpsBodySink& sink) const
{
    HttpsExchange result;
    // Declared before the handles and so destroyed after them, as their clean-up functions live in
    // this library.
    auto loaded = CurlLibrary::load();
    if (!loaded) {
        result.error = loaded.refusal().message;
        return result;
    }
    const CurlLibrary& curl = **loaded;
    CurlHandle<CURL, decltype(curl.easy_cleanup)> easy(curl.easy_init(), {curl.easy_cleanup});
    CurlHandle<CURLM, decltype(curl.multi_cleanup)> multi(curl.multi_init(), {curl.multi_cleanup});
    if (!easy || !multi) {
        result.error = "libcurl can't start a transfer";
        return result;
    }
    Transfer transfer;
    transfer.curl = &curl;
    transfer.easy = easy.get();
    transfer.sink = &sink;

    CURL* handle = easy.get();
    set_options(curl, handle, url, user_agent_, ca_file_, transfer);
    curl.multi_add_handle(multi.get(), handle);
    const std::optional<CURLcode> outcome = drive(curl, multi.get(), options, result);
    // Without an outcome, drive has already written the reason into the result, and the status
    // stays 0.
    if (outcome)
        read_outcome(curl, handle, *outcome, transfer, result);
    // The easy handle has to leave the multi handle before either is freed.
    curl.multi_remove_handle(multi.get(), handle);
    return result;
}

// Loads libcurl anew for each call, so the answer costs far more than a look at the text.
bool is_https_address(const std::string& text)
{
    auto loaded = CurlLibrary::load();
    return loaded && address_is_https(**loaded, text);
}

// Without libcurl only the number is left: code 7, CURLE_COULDNT_CONNECT, gives "network error
// (7)" instead of "couldn't connect to the server".
std::string transfer_error_text(int curl_code)
{
    auto loaded = CurlLibrary::load();
    if (!loaded)
        return "network error (" + std::to_string(curl_code) + ")";
    return error_text(**loaded, curl_code);
}

}  // namespace zephrakon::platform

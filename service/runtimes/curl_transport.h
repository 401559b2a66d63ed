#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/https/https_client.h"
#include "service/runtimes/http_transport.h"

namespace zephrakon::service {

// The service's HTTPS transport over libcurl. Redirects are followed here, not by libcurl: at
// most 5 in a row and only to https addresses. Safe to share between threads.
class CurlTransport final : public HttpTransport {
public:
    explicit CurlTransport(platform::HttpsClient client);

    // Refuses with status 0 and one of: "the address isn't a valid https address", "the server
    // redirected to an address that isn't https", "the server redirected to an address that isn't
    // allowed" (a sixth redirect), "cancelled", "the download took too long", or a transfer error.
    [[nodiscard]] HttpResponse get(std::string_view address, const GetOptions& options, const BodySink& sink) override;

private:
    platform::HttpsClient client_;  // stateless between requests; each get has its own handles
};

// The shared transport with the user agent "Zephrakon/<version>"; `ca_file`, when not empty,
// replaces the system's trusted authorities. None when libcurl can't be set up.
[[nodiscard]] std::unique_ptr<HttpTransport> make_curl_transport(const std::filesystem::path& ca_file);

}  // namespace zephrakon::service

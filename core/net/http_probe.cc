/*
 * Sends one GET to a loopback port and cuts the body out of the raw answer, with the parsing kept
 * apart from the network.
 */
#include "core/net/http_probe.h"

#include "platform/net/loopback_sockets.h"

namespace zephrakon::core {

std::optional<std::string> http_probe(std::uint16_t port, std::string_view host, std::string_view path,
                                      std::chrono::milliseconds timeout)
{
    std::string request = "GET " + std::string(path) + " HTTP/1.0\r\nHost: " + std::string(host) + "\r\n\r\n";
    auto answer = platform::exchange_once(port, request, timeout, 65'536);
    if (!answer)
        return std::nullopt;
    return http_probe_body(*answer);
}

std::optional<std::string> http_probe_body(std::string_view answer)
{
    std::size_t end_of_head = answer.find("\r\n\r\n");
    // In "HTTP/1.1 200 OK" the version fills bytes 0 to 7 and " 200 " bytes 8 to 12, hence the
    // least size of 13.
    if (end_of_head == std::string_view::npos || !answer.starts_with("HTTP/1.") || answer.size() < 13 ||
        answer.substr(8, 5) != " 200 ")
        return std::nullopt;
    return std::string(answer.substr(end_of_head + 4));
}

}  // namespace zephrakon::core

#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

// A FastCGI client for tests that talk to php-cgi without a web server: one request per
// connection, as nginx sends them.
namespace zephrakon::test {

struct FastCgiRequest {
    std::string script_filename;  // the PHP file to run
    std::string method = "GET";
    std::string query;  // without the '?'
    std::string body;   // sent as STDIN; a POST's form fields
    std::map<std::string, std::string> extra_params;
};

// The records of a FastCGI request, ready to send.
[[nodiscard]] std::string fastcgi_request_bytes(const FastCgiRequest& request);

// What the STDOUT records of a response hold (the CGI headers and the page); none when the bytes
// aren't a complete FastCGI response.
[[nodiscard]] std::optional<std::string> fastcgi_response_output(const std::string& bytes);

// Sends the request to 127.0.0.1:port and answers the response's output; none when the connection
// fails, is closed without an answer, or nothing comes within 20 s.
[[nodiscard]] std::optional<std::string> fastcgi_exchange(std::uint16_t port, const FastCgiRequest& request);

}  // namespace zephrakon::test

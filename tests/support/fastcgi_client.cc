/*
 * Builds and parses FastCGI records as plain byte strings and leaves the socket to exchange_once.
 * fastcgi_exchange sends what fastcgi_request_bytes made in one go, then has
 * fastcgi_response_output walk the bytes that came back. The request is three streams in a fixed
 * order: the begin record, the parameters and the body, the last two each closed by an empty
 * record.
 */
#include "tests/support/fastcgi_client.h"

#include <chrono>

#include "platform/net/loopback_sockets.h"

namespace zephrakon::test {
namespace {

constexpr unsigned char BeginRequest = 1;
constexpr unsigned char EndRequest = 3;
constexpr unsigned char Params = 4;
constexpr unsigned char Stdin = 5;
constexpr unsigned char Stdout = 6;

void add_record(std::string& out, unsigned char type, const std::string& content)
{
    // A record holds at most 65535 bytes; longer content goes in several.
    std::size_t offset = 0;
    // The body runs at least once, so empty content still makes a record, of length 0, which is
    // how a stream is ended. 70000 bytes go out as records of 65535 and 4465.
    do {
        std::size_t length = std::min<std::size_t>(content.size() - offset, 65535);
        out += static_cast<char>(1);
        out += static_cast<char>(type);
        out += static_cast<char>(0);
        out += static_cast<char>(1);  // request id 1
        out += static_cast<char>((length >> 8) & 0xFF);
        out += static_cast<char>(length & 0xFF);
        out += static_cast<char>(0);  // no padding
        out += static_cast<char>(0);
        out.append(content, offset, length);
        offset += length;
    } while (offset < content.size());
}

void add_length(std::string& out, std::size_t length)
{
    // Lengths up to 127 take one byte; longer ones take four with the top bit set, which tells the
    // reader the form. 300 becomes 80 00 01 2C.
    if (length < 128) {
        out += static_cast<char>(length);
        return;
    }
    out += static_cast<char>(((length >> 24) & 0x7F) | 0x80);
    out += static_cast<char>((length >> 16) & 0xFF);
    out += static_cast<char>((length >> 8) & 0xFF);
    out += static_cast<char>(length & 0xFF);
}

void add_pair(std::string& out, const std::string& name, const std::string& value)
{
    add_length(out, name.size());
    add_length(out, value.size());
    out += name;
    out += value;
}

}  // namespace

std::string fastcgi_request_bytes(const FastCgiRequest& request)
{
    std::string out;
    // The size is passed because the text starts with a zero byte, where a plain C string would
    // end.
    add_record(out, BeginRequest, std::string("\0\1\0\0\0\0\0\0", 8));  // responder, close after
    std::string params;
    std::map<std::string, std::string> values = {
        {"SCRIPT_FILENAME", request.script_filename},
        {"REQUEST_METHOD", request.method},
        {"QUERY_STRING", request.query},
        {"CONTENT_LENGTH", std::to_string(request.body.size())},
        {"SERVER_PROTOCOL", "HTTP/1.1"},
        {"GATEWAY_INTERFACE", "CGI/1.1"},
        {"REQUEST_URI", "/"},
        {"REDIRECT_STATUS", "200"},
    };
    if (!request.body.empty())
        values["CONTENT_TYPE"] = "application/x-www-form-urlencoded";
    // Assigned after the defaults, so an extra parameter replaces one of the same name.
    for (const auto& [name, value] : request.extra_params)
        values[name] = value;
    for (const auto& [name, value] : values)
        add_pair(params, name, value);
    add_record(out, Params, params);
    add_record(out, Params, "");
    if (!request.body.empty())
        add_record(out, Stdin, request.body);
    add_record(out, Stdin, "");
    return out;
}

std::optional<std::string> fastcgi_response_output(const std::string& bytes)
{
    std::string output;
    std::size_t offset = 0;
    while (offset + 8 <= bytes.size()) {
        auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[offset + at]); };
        unsigned char type = byte(1);
        std::size_t length = (static_cast<std::size_t>(byte(4)) << 8) | byte(5);
        std::size_t padding = byte(6);
        // A record that is cut short makes the whole response count as incomplete.
        if (offset + 8 + length + padding > bytes.size())
            return std::nullopt;
        if (type == Stdout)
            output.append(bytes, offset + 8, length);
        // Only the end record yields a result; bytes that run out before it give none, even if
        // output was collected.
        if (type == EndRequest)
            return output;
        offset += 8 + length + padding;
    }
    return std::nullopt;
}

std::optional<std::string> fastcgi_exchange(std::uint16_t port, const FastCgiRequest& request)
{
    std::optional<std::string> bytes =
        platform::exchange_once(port, fastcgi_request_bytes(request), std::chrono::seconds(20), 1 << 20);
    if (!bytes)
        return std::nullopt;
    return fastcgi_response_output(*bytes);
}

}  // namespace zephrakon::test

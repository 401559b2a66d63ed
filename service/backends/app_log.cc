/*
 * Writes lines into an app's log and quotes its end, and builds the page a client is sent when the
 * app can't serve it.
 */
#include "service/backends/app_log.h"

#include <fstream>

#include "core/encodings/html_text.h"
#include "core/encodings/text_paths.h"
#include "core/files/log_tail.h"

namespace zephrakon::service {
using namespace core;

void append_log_line(const std::filesystem::path& log, std::string_view text)
{
    std::ofstream file(log, std::ios::binary | std::ios::app);
    if (!file)
        return;
    file << text << '\n';
}

std::string app_log_tail(const std::filesystem::path& log)
{
    return quoted_log_tail(log, AppLogTailBytes, TailTrim::blanks);
}

std::string bad_gateway_page(std::string_view name, std::string_view reason, const std::filesystem::path& log)
{
    const std::string text = "Zephrakon: " + std::string(name) + "'s server isn't running.\n\n" + std::string(reason) +
        "\n\nThe full log: " + path_to_utf8(log) + "\n";
    const std::string body = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>502 Bad Gateway</title>"
                             "</head>\n<body><pre>" +
        core::escape_html(text) + "</pre></body></html>\n";
    // Content-Length counts the bytes of the escaped body, so the body is built first. The page
    // needs no script, style or image, so the policy forbids loading any, and no-store keeps the
    // browser from showing it again once the app runs.
    return "HTTP/1.1 502 Bad Gateway\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n"
           "X-Content-Type-Options: nosniff\r\nContent-Security-Policy: default-src 'none'\r\nConnection: "
           "close\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace zephrakon::service

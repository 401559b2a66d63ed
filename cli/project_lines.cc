/*
 * Puts a project's condition into a few words and prints the short notes that follow a start.
 * describe_project_state chooses the words from the state and leaves the failed case to
 * failed_words, which looks at the server that couldn't start. The error texts it adds are cut to
 * one clean line first, so each project keeps to its line.
 */
#include "cli/project_lines.h"

#include <iomanip>

#include "client/project_state.h"
#include "client/requests.h"
#include "client/web_state.h"

namespace zephrakon::cli {
namespace {

// The first line of the error, without control characters.
std::string first_error_line(const std::string& error)
{
    std::string line;
    for (const char c : error.substr(0, error.find('\n'))) {
        // Without the cast, bytes of 128 and above could be negative and fail the test below,
        // which would tear UTF-8 letters apart. Tabs and carriage returns are dropped. A text
        // without a line break is taken whole.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte != 127)
            line += c;
    }
    return line;
}

std::string with_error(std::string text, const std::string& error)
{
    return error.empty() ? text : text + ": " + error;
}

std::string failed_words(const client::ProjectCondition& condition)
{
    switch (condition.server) {
    case client::ProjectServer::apache:
        return with_error("on, Apache can't start", first_error_line(condition.error));
    // PHP's error text is not shown, unlike the other two.
    case client::ProjectServer::php:
        return "on, PHP can't start";
    // Leaves the switch for the general words below, which serve any other value too.
    case client::ProjectServer::app:
        break;
    }
    return with_error("on, its server can't start", first_error_line(condition.error));
}

}  // namespace

std::string describe_project_state(const client::ProjectCondition& condition)
{
    switch (condition.state) {
    case client::ProjectState::on:
        return "on";
    case client::ProjectState::running:
        return "on, running";
    case client::ProjectState::starting:
        return "on, starting";
    case client::ProjectState::sleeping:
        return "on, asleep";
    case client::ProjectState::failed:
        return failed_words(condition);
    case client::ProjectState::off:
        // An off project with "php 8.4" missing reads "off (needs php 8.4)"; when nothing is
        // missing it is plain "off".
        return condition.missing.empty() ? "off" : "off (needs " + condition.missing + ")";
    case client::ProjectState::needs_download:
        return "needs " + condition.missing;
    case client::ProjectState::problem:
        break;
    }
    return "problem: " + condition.problem;
}

void print_project_line(const client::ProjectEntry& entry, Console& console)
{
    // The address takes the place of the state words, so these show only for a project without
    // one.
    console.out << "  " << std::left << std::setw(20) << entry.name
                << (entry.address.empty() ? describe_project_state(entry.condition) : entry.address) << "\n";
}

void print_web_notes(client::ServiceClient& service, Console& console)
{
    const auto reply = service.call(client::requests::web_status());
    // The notes are extra, so a missing reply is no error and leaves the caller's exit code alone.
    if (!reply || !reply->ok)
        return;
    const client::WebNotes notes = client::read_web_notes(reply->result);
    if (notes.error)
        console.out << "Note: " << *notes.error << "\n";
    if (notes.nginx.error)
        console.out << "nginx: " << *notes.nginx.error << "\n";
    // Offered only when it would help: nginx runs, has no TLS yet, and https hasn't been turned
    // off.
    if (notes.nginx.running && !notes.nginx.tls && !notes.nginx.https_off)
        console.out << "For https addresses, run: zeph trust\n";
}

}  // namespace zephrakon::cli

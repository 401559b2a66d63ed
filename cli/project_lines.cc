#include "cli/project_lines.h"

#include <iomanip>

#include "client/reply_fields.h"
#include "core/protocol/keys.h"

namespace zephrakon::cli {
namespace {

namespace keys = core::protocol::keys;

using client::json_string_or_empty;
using client::json_true;

// The first line of the error, without control characters.
std::string first_error_line(const nlohmann::json& entry)
{
    const std::string error = json_string_or_empty(entry, keys::Error);
    std::string line;
    for (const char c : error.substr(0, error.find('\n'))) {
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

}  // namespace

std::string missing_runtimes_text(const nlohmann::json& entry)
{
    std::string text;
    const auto found = entry.is_object() ? entry.find(keys::Missing) : entry.end();
    if (!entry.is_object() || found == entry.end() || !found->is_array())
        return text;
    for (const auto& item : *found) {
        if (!item.is_string())
            continue;
        if (!text.empty())
            text += ", ";
        text += item.get<std::string>();
    }
    return text;
}

std::string describe_project_state(const nlohmann::json& entry)
{
    const std::string state = json_string_or_empty(entry, keys::State);
    const std::string run = json_string_or_empty(entry, keys::Run);
    const std::string missing = missing_runtimes_text(entry);
    if (state == "ready") {
        if (run == "failed") {
            if (json_string_or_empty(entry, keys::Web) == "apache")
                return with_error("on, Apache can't start", first_error_line(entry));
            if (json_string_or_empty(entry, keys::Node).empty() && json_string_or_empty(entry, keys::Python).empty())
                return "on, PHP can't start";
            return with_error("on, its server can't start", first_error_line(entry));
        }
        if (run == "running")
            return "on, running";
        if (run == "starting")
            return "on, starting";
        if (run.empty())
            return "on";
        return "on, asleep";
    }
    if (state == "off")
        return missing.empty() ? "off" : "off (needs " + missing + ")";
    if (state == "needs_download")
        return "needs " + missing;
    return "problem: " + json_string_or_empty(entry, keys::Problem);
}

void print_project_line(const nlohmann::json& entry, Console& console)
{
    const std::string address = json_string_or_empty(entry, keys::Address);
    console.out << "  " << std::left << std::setw(20) << json_string_or_empty(entry, keys::Name)
                << (address.empty() ? describe_project_state(entry) : address) << "\n";
}

void print_web_notes(client::ServiceClient& service, Console& console)
{
    const auto reply = service.call("web.status", nlohmann::json::object());
    if (!reply || !reply->ok)
        return;
    const nlohmann::json& result = reply->result;
    if (result.is_object() && result.contains(keys::Error) && result[keys::Error].is_string())
        console.out << "Note: " << result[keys::Error].get<std::string>() << "\n";
    const nlohmann::json nginx =
        result.is_object() && result.contains(keys::Nginx) ? result[keys::Nginx] : nlohmann::json();
    if (nginx.is_object() && nginx.contains(keys::Error) && nginx[keys::Error].is_string())
        console.out << "nginx: " << nginx[keys::Error].get<std::string>() << "\n";
    if (json_true(nginx, keys::Running) && !json_true(nginx, keys::Tls) && !json_true(nginx, keys::HttpsOff))
        console.out << "For https addresses, run: zeph trust\n";
}

}  // namespace zephrakon::cli

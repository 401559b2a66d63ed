#include "cli/runtime_commands.h"

#include <chrono>
#include <iomanip>
#include <sstream>
#include <string>
#include <thread>

#include "cli/command_table.h"
#include "cli/job_follower.h"
#include "cli/progress_line.h"
#include "cli/service_connection.h"
#include "cli/stopped_answering.h"
#include "cli/text_formats.h"
#include "client/job_state.h"
#include "client/requests.h"
#include "core/encodings/json_members.h"
#include "core/numbers/progress_percent.h"
#include "core/protocol/keys.h"

namespace zephrakon::cli {
namespace {

using core::text_or_empty;
using nlohmann::json;
using namespace core::protocol;

constexpr std::uint32_t RuntimesTimeLimitMs = 90000;
constexpr std::uint32_t InstallTimeLimitMs = 15000;
constexpr std::uint32_t UninstallTimeLimitMs = 60000;
constexpr auto PollInterval = std::chrono::milliseconds(250);

bool failed_reply(const std::optional<client::Response>& reply)
{
    return !reply || !reply->ok || !reply->result.is_object();
}

std::string padded(const std::string& text, int width)
{
    std::ostringstream out;
    out << std::left << std::setw(width) << text;
    return out.str();
}

const json& array_or_empty(const json& object, std::string_view key)
{
    static const json empty = json::array();
    const json* array = core::array_member(object, key);
    return array != nullptr ? *array : empty;
}

// The progress text of an unfinished job; nothing once the job has ended.
std::optional<std::string> progress_text(const json& job)
{
    const client::JobState state = client::read_job_state(job);
    std::string version = text_or_empty(job, keys::Version);
    if (version.empty())
        version = text_or_empty(job, keys::Requested);
    const std::string label = text_or_empty(job, keys::Name) + " " + version;
    if (state == client::JobState::queued)
        return "Waiting for another install to finish...";
    if (state == client::JobState::checking)
        return "Checking the runtime list...";
    if (state == client::JobState::installing)
        return "Installing " + label + "...";
    if (state != client::JobState::downloading)
        return std::nullopt;
    const std::uint64_t received = core::uint64_member(job, keys::Received).value_or(0);
    const std::uint64_t total = core::uint64_member(job, keys::Total).value_or(0);
    std::string text = "Downloading " + label + ": " + format_byte_size(received) + " of " + format_byte_size(total);
    if (total != 0)
        text += " (" + std::to_string(core::progress_percent(received, total)) + "%)";
    return text;
}

}  // namespace

int runtimes_command(const CommandLine& line, Console& console)
{
    const bool refresh = line.words.size() > 1 && line.words[1] == "--refresh";
    auto service = connect_or_start_service(RuntimesTimeLimitMs, console.err);
    if (!service)
        return ExitFailed;
    auto reply = service->call(client::requests::runtimes_list(refresh));
    if (failed_reply(reply))
        return print_stopped_answering(reply, console.err);
    const json& result = reply->result;

    console.out << "Installed:\n";
    const json& installed = array_or_empty(result, keys::Installed);
    if (installed.empty())
        console.out << "  nothing yet\n";
    for (const json& runtime : installed) {
        console.out << "  " << padded(text_or_empty(runtime, keys::Name), 10)
                    << padded(text_or_empty(runtime, keys::Folder), 10) << text_or_empty(runtime, keys::Path) << "\n";
    }
    console.out << "\n";

    const json* list = core::object_member(result, keys::List);
    if (list == nullptr) {
        console.out << "The runtime list isn't available: " << text_or_empty(result, keys::ListError) << "\n";
        return ExitFailed;
    }
    console.out << "Available for " << text_or_empty(result, keys::Platform) << " (list "
                << core::int64_member_wrapped(*list, keys::Sequence).value_or(0) << ", valid until "
                << text_or_empty(*list, keys::Expires) << "):\n";
    for (const json& entry : array_or_empty(result, keys::Available)) {
        std::string version = text_or_empty(entry, keys::Version);
        const std::string variant = text_or_empty(entry, keys::Variant);
        if (!variant.empty() && variant != "nts")
            version += "-" + variant;
        std::ostringstream size;
        size << std::right << std::setw(10) << format_byte_size(core::uint64_member(entry, keys::Size).value_or(0));
        console.out << "  " << padded(text_or_empty(entry, keys::Name), 10) << padded(version, 10) << size.str()
                    << (core::bool_member(entry, keys::Installed).value_or(false) ? "   installed" : "") << "\n";
    }
    for (const json& warning : array_or_empty(*list, keys::Warnings)) {
        if (warning.is_string())
            console.out << "  warning: " << warning.get<std::string>() << "\n";
    }
    return ExitDone;
}

int install_command(const CommandLine& line, Console& console)
{
    if (line.words.size() < 2 || line.words.size() > 3) {
        console.err << "Usage: zeph install <name> [version]   for example: zeph install php 8.5\n";
        return ExitUsage;
    }
    auto service = connect_or_start_service(InstallTimeLimitMs, console.err);
    if (!service)
        return ExitFailed;
    const auto version = line.words.size() == 3 ? std::optional<std::string_view>(line.words[2]) : std::nullopt;
    catch_interrupts();
    auto reply = service->call(client::requests::runtime_install(line.words[1], version));
    if (failed_reply(reply) || !reply->result.contains(keys::Job))
        return print_stopped_answering(reply, console.err);
    const std::int64_t id = core::int64_member_wrapped(reply->result, keys::Job).value_or(0);

    ProgressLine progress(console.out);
    bool cancel_sent = false;
    json job;
    for (;;) {
        if (cancel_requested() && !cancel_sent) {
            (void)service->call(client::requests::runtime_job_cancel(id));
            release_interrupts();
            cancel_sent = true;
        }
        auto polled = service->call(client::requests::runtime_job(id));
        if (failed_reply(polled)) {
            console.out << "\n";
            return print_stopped_answering(polled, console.err);
        }
        job = std::move(polled->result);
        auto text = progress_text(job);
        if (!text)
            break;
        progress.show(*text);
        std::this_thread::sleep_for(PollInterval);
    }
    progress.clear();

    const client::JobState state = client::read_job_state(job);
    if (state == client::JobState::done) {
        console.out << text_or_empty(job, keys::Message) << "\n";
        return ExitDone;
    }
    if (state == client::JobState::cancelled) {
        console.out << "Install cancelled.\n";
        return ExitCancelled;
    }
    console.err << "Install failed: " << text_or_empty(job, keys::Message) << "\n";
    return ExitFailed;
}

int uninstall_command(const CommandLine& line, Console& console)
{
    if (line.words.size() != 3) {
        console.err << "Usage: zeph uninstall <name> <version>   for example: zeph uninstall php 8.5.12\n"
                       "(see the installed versions with: zeph runtimes)\n";
        return ExitUsage;
    }
    auto service = connect_or_start_service(UninstallTimeLimitMs, console.err);
    if (!service)
        return ExitFailed;
    auto reply = service->call(client::requests::runtime_remove(line.words[1], line.words[2]));
    if (failed_reply(reply))
        return print_stopped_answering(reply, console.err);
    console.out << line.words[1] << " " << line.words[2] << " is removed.\n";
    return ExitDone;
}

}  // namespace zephrakon::cli

/*
 * Lists, installs and removes language runtimes through the service. Listing and removing are one
 * call each, while an install only starts a job there, which install_command then follows by
 * asking for its state until it ends. progress_text links the two halves: it gives the text to
 * show while the job goes on, and giving nothing is what stops the loop. Interrupts are turned
 * into a cancel request, and the job's last state decides the exit code.
 */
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
#include "client/runtime_job.h"
#include "client/runtime_replies.h"
#include "core/numbers/progress_percent.h"

namespace zephrakon::cli {
namespace {

constexpr std::uint32_t RuntimesTimeLimitMs = 90000;
constexpr std::uint32_t InstallTimeLimitMs = 15000;
constexpr std::uint32_t UninstallTimeLimitMs = 60000;
// Four rounds a second; the pause is also part of how long an interrupt waits before it is
// noticed.
constexpr auto PollInterval = std::chrono::milliseconds(250);

// A good reply must also hold an object, as the readers are given its result straight after this
// test.
bool failed_reply(const std::optional<client::Response>& reply)
{
    return !reply || !reply->ok || !reply->result.is_object();
}

std::string padded(const std::string& text, int width)
{
    // A stream of its own keeps the left alignment from staying set on the console. The width is a
    // minimum, so longer text is not cut.
    std::ostringstream out;
    out << std::left << std::setw(width) << text;
    return out.str();
}

// The progress text of an unfinished job; nothing once the job has ended.
std::optional<std::string> progress_text(const client::RuntimeJob& job)
{
    const client::JobState state = job.state;
    const std::string label = job.name + " " + job.version;
    if (state == client::JobState::queued)
        return "Waiting for another install to finish...";
    if (state == client::JobState::checking)
        return "Checking the runtime list...";
    if (state == client::JobState::installing)
        return "Installing " + label + "...";
    // Every state not named so far counts as ended, done and cancelled as well as failed.
    if (state != client::JobState::downloading)
        return std::nullopt;
    const std::uint64_t received = job.received;
    const std::uint64_t total = job.total;
    std::string text = "Downloading " + label + ": " + format_byte_size(received) + " of " + format_byte_size(total);
    // A total of 0 means there is nothing to reckon a share from, so the percentage is left out.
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
    // With refresh the service is asked to renew its list rather than give the one it holds.
    auto reply = service->call(client::requests::runtimes_list(refresh));
    if (failed_reply(reply))
        return print_stopped_answering(reply, console.err);
    const client::RuntimeListing listing = client::read_runtime_listing(reply->result);

    console.out << "Installed:\n";
    if (listing.installed.empty())
        console.out << "  nothing yet\n";
    for (const client::InstalledRuntime& runtime : listing.installed)
        console.out << "  " << padded(runtime.name, 10) << padded(runtime.folder, 10) << runtime.path << "\n";
    console.out << "\n";

    // Checked after the installed runtimes are printed, as those are known even without the list.
    // The exit code still tells that half the answer is missing.
    if (!listing.has_list) {
        console.out << "The runtime list isn't available: " << listing.list_error << "\n";
        return ExitFailed;
    }
    console.out << "Available for " << listing.platform << " (list " << listing.sequence << ", valid until "
                << listing.expires << "):\n";
    for (const client::AvailableRuntime& entry : listing.available) {
        std::string version = entry.version;
        // "nts" is treated as the plain variant and not shown; any other is added, so 8.5.1 with
        // the variant "ts" reads 8.5.1-ts.
        if (!entry.variant.empty() && entry.variant != "nts")
            version += "-" + entry.variant;
        std::ostringstream size;
        size << std::right << std::setw(10) << format_byte_size(entry.size);
        console.out << "  " << padded(entry.name, 10) << padded(version, 10) << size.str()
                    << (entry.installed ? "   installed" : "") << "\n";
    }
    for (const std::string& warning : listing.warnings)
        console.out << "  warning: " << warning << "\n";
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
    // The view points into line.words, which outlives the call it is used in.
    const auto version = line.words.size() == 3 ? std::optional<std::string_view>(line.words[2]) : std::nullopt;
    // Stands before the request, so that no job is started while an interrupt would still simply
    // end the program.
    catch_interrupts();
    auto reply = service->call(client::requests::runtime_install(line.words[1], version));
    // Empty after a failed reply and also after a good one without a job number; both end below,
    // as there is nothing to follow.
    const std::optional<std::int64_t> started =
        failed_reply(reply) ? std::nullopt : client::read_started_job(reply->result);
    if (!started)
        return print_stopped_answering(reply, console.err);
    const std::int64_t id = *started;

    ProgressLine progress(console.out);
    InterruptWatch interrupt;
    // Lives outside the loop because the state and message of the last poll are needed after it.
    client::RuntimeJob job;
    for (;;) {
        // Only asks for the cancel and goes on polling: the job may still finish first, and its
        // own state has the last word. The reply is dropped for the same reason.
        if (interrupt.cancel_due()) {
            (void)service->call(client::requests::runtime_job_cancel(id));
        } else if (interrupt.pressed_again()) {
            // Wiped first so the notice gets a line to itself; the next show starts on the line
            // below.
            progress.clear();
            console.out << GoesOnText << "\n";
        }
        auto polled = service->call(client::requests::runtime_job(id));
        if (failed_reply(polled)) {
            // Ends the progress line instead of wiping it, so the last known progress stays above
            // the error.
            console.out << "\n";
            return print_stopped_answering(polled, console.err);
        }
        job = client::read_runtime_job(polled->result);
        auto text = progress_text(job);
        if (!text)
            break;
        progress.show(*text);
        std::this_thread::sleep_for(PollInterval);
    }
    // Without this the result would be written after the progress text or over part of it.
    progress.clear();

    const client::JobState state = job.state;
    if (state == client::JobState::done) {
        console.out << job.message << "\n";
        return ExitDone;
    }
    if (state == client::JobState::cancelled) {
        console.out << "Install cancelled.\n";
        return ExitCancelled;
    }
    // Takes in every ended state other than done and cancelled.
    console.err << "Install failed: " << job.message << "\n";
    return ExitFailed;
}

int uninstall_command(const CommandLine& line, Console& console)
{
    // The version is required here, unlike for install, so nothing is removed by a guess.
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

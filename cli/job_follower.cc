#include "cli/job_follower.h"

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "cli/progress_line.h"
#include "client/job_state.h"
#include "client/requests.h"
#include "core/encodings/json_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::cli {
namespace {

namespace protocol = core::protocol;
using nlohmann::json;

constexpr auto kPollInterval = std::chrono::milliseconds(250);

// Set by the SIGINT handler, read once per poll. A signal handler can reach nothing else.
volatile std::sig_atomic_t interrupted = 0;

}  // namespace

void on_interrupt(int)
{
    interrupted = 1;
}

void catch_interrupts()
{
    if (!cancel_requested())
        std::signal(SIGINT, on_interrupt);
}

void release_interrupts()
{
    std::signal(SIGINT, SIG_DFL);
}

bool cancel_requested()
{
    return interrupted != 0;
}

std::optional<json> wait_for_job(client::ServiceClient& service, std::uint64_t id, std::ostream& out, std::ostream& err)
{
    catch_interrupts();
    std::size_t handled_lines = 0;
    ProgressLine progress(out);
    bool cancel_sent = false;
    for (;;) {
        if (cancel_requested() && !cancel_sent) {
            cancel_sent = true;
            auto cancel = service.call(client::requests::backup_job_cancel(id));
            release_interrupts();
            if (cancel && cancel->ok && !core::bool_member(cancel->result, protocol::keys::Cancelled).value_or(false))
                out << "\rIt's replacing things now, so it can't be stopped; wait for it to finish.\n";
        }

        auto reply = service.call(client::requests::backup_job(id));
        if (!reply || !reply->ok || !reply->result.is_object()) {
            out << '\n';
            err << (reply ? reply->message : std::string("Zephrakon stopped answering.")) << '\n';
            return std::nullopt;
        }
        const json& job = reply->result;

        if (const json* log = core::array_member(job, protocol::keys::Log)) {
            const bool backup = client::is_backup_job(job);
            for (; handled_lines < log->size(); ++handled_lines) {
                const json& line = (*log)[handled_lines];
                std::string text = line.is_string() ? line.get<std::string>() : std::string();
                if (backup && !text.starts_with("$ "))
                    continue;
                progress.clear();
                out << text << '\n';
            }
        }

        if (client::read_job_state(job) != client::JobState::running) {
            progress.clear();
            return job;
        }

        std::uint64_t total = core::uint64_member(job, protocol::keys::TotalFiles).value_or(0);
        std::string step = core::text_or_empty(job, protocol::keys::Step);
        if (total != 0 && !step.starts_with("$ "))
            progress.show(step + " " + std::to_string(core::uint64_member(job, protocol::keys::Files).value_or(0)) +
                          " of " + std::to_string(total) + " files");
        std::this_thread::sleep_for(kPollInterval);
    }
}

}  // namespace zephrakon::cli

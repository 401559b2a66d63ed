/*
 * Polls a job in the service until it stops running, prints its log and progress on the way, and
 * turns Ctrl+C into a single cancel request. The signal handler does no more than raise a counter;
 * InterruptWatch compares that counter with the value it last saw, once per pass of the loop in
 * wait_for_job.
 */
#include "cli/job_follower.h"

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "cli/progress_line.h"
#include "client/backup_job.h"
#include "client/job_state.h"
#include "client/requests.h"

namespace zephrakon::cli {
namespace {

using nlohmann::json;

constexpr auto JobPollInterval = std::chrono::milliseconds(250);

// How often Ctrl+C was pressed, counted by the SIGINT handler and read once per poll. A signal
// handler can reach nothing else.
volatile std::sig_atomic_t interrupts = 0;
// Counting stops here, so that holding the key down can't overflow the counter.
constexpr std::sig_atomic_t CountedInterrupts = 1000;

}  // namespace

void on_interrupt(int)
{
    if (interrupts < CountedInterrupts)
        interrupts = interrupts + 1;
}

void catch_interrupts()
{
    std::signal(SIGINT, on_interrupt);
}

bool cancel_requested()
{
    return interrupts != 0;
}

bool InterruptWatch::cancel_due()
{
    if (!cancel_requested() || cancel_sent_)
        return false;
    cancel_sent_ = true;
    // Presses made before this poll all belong to the one cancel: with the counter at 3,
    // pressed_again stays false until it reaches 4.
    seen_ = interrupts;
    return true;
}

bool InterruptWatch::pressed_again()
{
    if (!cancel_sent_ || interrupts == seen_)
        return false;
    // Several presses between two polls are taken together and give one message.
    seen_ = interrupts;
    return true;
}

std::optional<json> wait_for_job(client::ServiceClient& service, std::uint64_t id, std::ostream& out, std::ostream& err)
{
    catch_interrupts();
    std::size_t handled_lines = 0;
    ProgressLine progress(out);
    InterruptWatch interrupt;
    for (;;) {
        // Fixed before the requests, so the time they take counts towards the interval: after a
        // request of 100 ms the loop sleeps about 150 ms more, after one of 250 ms not at all.
        const auto next_poll = std::chrono::steady_clock::now() + JobPollInterval;
        if (interrupt.cancel_due()) {
            auto cancel = service.call(client::requests::backup_job_cancel(id));
            // Only an answered request that wasn't taken is told here. If the call itself failed,
            // the loop simply goes on to the status request below.
            if (cancel && cancel->ok && !client::read_cancel_taken(cancel->result))
                out << "\rIt's replacing things now, so it can't be stopped; wait for it to finish.\n";
        } else if (interrupt.pressed_again()) {
            progress.clear();
            out << GoesOnText << '\n';
        }

        auto reply = service.call(client::requests::backup_job_waiting(id, JobPollInterval));
        if (!reply || !reply->ok || !reply->result.is_object()) {
            out << '\n';
            err << (reply ? reply->message : std::string("Zephrakon stopped answering.")) << '\n';
            return std::nullopt;
        }
        const client::BackupJob job = client::read_backup_job(reply->result);
        // Each reply's log is read as a whole from its start, so the index carries over between
        // polls: with 3 lines handled and 5 in the reply, only the last two are new. Lines skipped
        // by the filter count as handled too.
        for (; handled_lines < job.log.size(); ++handled_lines) {
            const std::string& text = job.log[handled_lines];
            if (job.backup && !text.starts_with("$ "))
                continue;
            progress.clear();
            out << text << '\n';
        }

        // Tested after the log loop, so that the job's last lines are printed before the result is
        // returned.
        if (job.state != client::JobState::running) {
            progress.clear();
            return std::move(reply->result);
        }

        if (job.total_files != 0 && !job.step.starts_with("$ "))
            progress.show(job.step + " " + std::to_string(job.files) + " of " + std::to_string(job.total_files) +
                          " files");
        // A service that waited for the job's end has used the interval up; an older one answered at once.
        std::this_thread::sleep_until(next_poll);
    }
}

}  // namespace zephrakon::cli

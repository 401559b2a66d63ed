#pragma once

#include <csignal>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "client/service_client.h"

// Following a backup, restore or new-project-from-backup job until it ends, with its log, one
// progress line rewritten in place and Ctrl+C turned into one cancel request.
namespace zephrakon::cli {

// The SIGINT handler: counts that the user pressed Ctrl+C. Only stores; safe in a signal handler.
void on_interrupt(int signal_number);

// From here on Ctrl+C only asks for a cancel, however often it is pressed, until the program ends:
// call it before the request that starts a job, so that no Ctrl+C ends the program before the
// job's outcome is known and printed.
void catch_interrupts();

// Whether Ctrl+C was pressed since the program started; never reset (one command per process).
[[nodiscard]] bool cancel_requested();

// What a follower says when Ctrl+C is pressed again after the cancel went out.
inline constexpr std::string_view GoesOnText =
    "\rAsked to stop already: the job goes on in Zephrakon's service until it ends; waiting for it.";

// Ctrl+C as a follower sees it, once per poll: the first press asks for one cancel, a later one
// only says that the job goes on (GoesOnText).
class InterruptWatch {
public:
    // True at the first poll after the first Ctrl+C: send the cancel now.
    [[nodiscard]] bool cancel_due();
    // True at a poll after the cancel went out when Ctrl+C was pressed since the last poll.
    [[nodiscard]] bool pressed_again();

private:
    bool cancel_sent_ = false;
    std::sig_atomic_t seen_ = 0;
};

// Asks for backup job `id` until it no longer runs and gives that last job object; each request waits
// up to 250 ms for the job's end, so the end is seen at once. Log lines are written
// to `out` as they come (of a backup only those that begin with "$ "); the progress ("<step> <files> of <total> files")
// is one line rewritten in place. After Ctrl+C the job is asked once to stop; a further Ctrl+C says the job goes on
// (GoesOnText) and the wait goes on to the job's end. No value when the service stopped answering or refused; the
// message is then already written to `err`.
[[nodiscard]] std::optional<nlohmann::json> wait_for_job(client::ServiceClient& service, std::uint64_t id,
                                                         std::ostream& out, std::ostream& err);

}  // namespace zephrakon::cli

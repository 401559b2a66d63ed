#pragma once

#include <cstdint>
#include <optional>
#include <ostream>

#include <nlohmann/json.hpp>

#include "client/service_client.h"

// Following a backup, restore or new-project-from-backup job until it ends, with its log, one
// progress line rewritten in place and Ctrl+C turned into one cancel request.
namespace zephrakon::cli {

// The SIGINT handler: notes that the user asked to cancel. Only stores; safe in a signal handler.
void on_interrupt(int signal_number);

// From here on Ctrl+C only asks for a cancel, however often it is pressed, until
// release_interrupts: call it before the request that starts a job, so that no Ctrl+C ends the
// program before the job's cancel has been sent. Does nothing once a cancel was asked for.
void catch_interrupts();

// Called once the cancel has been sent: a further Ctrl+C ends the program (its default handling).
void release_interrupts();

// Whether Ctrl+C was pressed since the program started; never reset (one command per process).
[[nodiscard]] bool cancel_requested();

// Asks for backup job `id` every 250 ms until it no longer runs and gives that last job object. Log lines are written
// to `out` as they come (of a backup only those that begin with "$ "); the progress ("<step> <files> of <total> files")
// is one line rewritten in place. After Ctrl+C the job is asked once to stop, and only then may a further Ctrl+C end
// the program. No value when the service stopped answering or refused; the message is then already written to `err`.
[[nodiscard]] std::optional<nlohmann::json> wait_for_job(client::ServiceClient& service, std::uint64_t id,
                                                         std::ostream& out, std::ostream& err);

}  // namespace zephrakon::cli

/*
 * Sets SIGPIPE to SIG_IGN, a disposition that also carries over exec unless reset.
 */
#include "platform/signals/signals.h"

#include <csignal>

namespace zephrakon::platform {

void ignore_broken_pipe_signal()
{
    struct sigaction action { };
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace zephrakon::platform

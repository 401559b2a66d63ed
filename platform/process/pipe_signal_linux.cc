#include "platform/process/pipe_signal.h"

#include <csignal>

namespace zephrakon::platform {

void ignore_broken_pipes()
{
    struct sigaction action { };
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace zephrakon::platform

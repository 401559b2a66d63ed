#pragma once

#include <functional>

#include "window/worker/command.h"

namespace zephrakon::test {

// The page asks once, or twice with `ask_again`; gives the id a stray answer comes under: one the
// page never sent, or that of its first ask once it asked again.
inline window::RequestId stray_request(const std::function<void()>& ask,
                                       const std::function<window::RequestId()>& last_sent, bool ask_again)
{
    ask();
    const window::RequestId first = last_sent();
    if (!ask_again)
        return first + 100;
    ask();
    return first;
}

}  // namespace zephrakon::test

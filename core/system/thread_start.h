#pragma once

#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "base/result/result.h"

// Starting a thread as a value. When the system gives no thread (the user's process limit, no
// memory for a stack), std::thread throws; a thread made for one connection, request or job must
// instead refuse that one piece of work and let the program go on.
namespace zephrakon::core {

// "can't start a thread (<the system's reason>)".
[[nodiscard]] std::string thread_start_error(const std::system_error& failure);

// The thread running `body`; refused with thread_start_error (the system's condition as cause)
// when none could be made. `body` may hold move-only things; when no thread is made they are
// destroyed here.
template <class Body>
[[nodiscard]] base::Result<std::thread> start_thread(Body&& body)
{
    try {
        return std::thread(std::forward<Body>(body));
    } catch (const std::system_error& failure) {
        return base::Refusal{std::string(), thread_start_error(failure), failure.code()};
    }
}

// start_thread, detached; its refusal when there is no thread.
template <class Body>
[[nodiscard]] base::Result<void> start_detached_thread(Body&& body)
{
    ZEPH_TRY(std::thread thread, start_thread(std::forward<Body>(body)));
    thread.detach();
    return base::succeeded();
}

}  // namespace zephrakon::core

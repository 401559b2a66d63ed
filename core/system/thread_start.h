#pragma once

#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

// Starting a thread as a value. When the system gives no thread (the user's process limit, no
// memory for a stack), std::thread throws; a thread made for one connection, request or job must
// instead refuse that one piece of work and let the program go on.
namespace zephrakon::core {

// "can't start a thread (<the system's reason>)".
[[nodiscard]] std::string thread_start_error(const std::system_error& failure);

// The thread running `body`; none, with thread_start_error in `error`, when none could be made.
// `body` may hold move-only things; when no thread is made they are destroyed here.
template <class Body>
[[nodiscard]] std::optional<std::thread> start_thread(Body&& body, std::string& error)
{
    try {
        return std::thread(std::forward<Body>(body));
    } catch (const std::system_error& failure) {
        error = thread_start_error(failure);
        return std::nullopt;
    }
}

// start_thread, detached; false with the error.
template <class Body>
[[nodiscard]] bool start_detached_thread(Body&& body, std::string& error)
{
    std::optional<std::thread> thread = start_thread(std::forward<Body>(body), error);
    if (!thread)
        return false;
    thread->detach();
    return true;
}

}  // namespace zephrakon::core

/*
 * Builds start_thread's refusal text from the message of the system's error code.
 */
#include "core/system/thread_start.h"

namespace zephrakon::core {

std::string thread_start_error(const std::system_error& failure)
{
    return "can't start a thread (" + failure.code().message() + ")";
}

}  // namespace zephrakon::core

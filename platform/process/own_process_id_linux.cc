#include "platform/process/own_process_id.h"

#include <unistd.h>

namespace zephrakon::platform {

std::uint32_t own_process_id()
{
    return static_cast<std::uint32_t>(::getpid());
}

}  // namespace zephrakon::platform

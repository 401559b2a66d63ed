#include "platform/process/process_id.h"

#include <unistd.h>

namespace zephrakon::platform {

int own_process_id()
{
    return static_cast<int>(::getpid());
}

}  // namespace zephrakon::platform

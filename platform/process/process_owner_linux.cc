#include "platform/process/process_owner.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace zephrakon::platform {

bool process_of_current_user(int pid)
{
    struct stat facts { };
    const std::string folder = "/proc/" + std::to_string(pid);
    return pid > 0 && ::stat(folder.c_str(), &facts) == 0 && facts.st_uid == ::geteuid();
}

}  // namespace zephrakon::platform

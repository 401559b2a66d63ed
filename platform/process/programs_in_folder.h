#pragma once

#include <filesystem>
#include <vector>

// Which running programs were started from files inside a folder. Linux lets a folder be renamed
// or deleted while its programs run, so a removal asks this first instead of relying on a failure.
namespace zephrakon::platform {

struct RunningProgram {
    int pid = 0;
    std::filesystem::path program;  // the program file as /proc/<pid>/exe names it
};

// Every process this user may look into whose program file lies below `folder` (the folder's real
// path, links resolved), lowest process id first. Processes that end meanwhile drop out; a folder
// that doesn't exist gives nothing.
[[nodiscard]] std::vector<RunningProgram> programs_running_in(const std::filesystem::path& folder);

}  // namespace zephrakon::platform

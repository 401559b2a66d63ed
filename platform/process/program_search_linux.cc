#include "platform/process/program_search.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace zephrakon::platform {

std::optional<std::filesystem::path> find_on_path(std::string_view name)
{
    const char* value = std::getenv("PATH");
    const std::string_view folders = value ? std::string_view(value) : std::string_view("/bin:/usr/bin");
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string_view::npos)
            end = folders.size();
        const std::string_view folder = folders.substr(start, end - start);
        start = end + 1;
        if (folder.empty() || folder.front() != '/')
            continue;
        std::filesystem::path candidate = std::filesystem::path(folder) / name;
        struct stat status;
        if (::stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

}  // namespace zephrakon::platform

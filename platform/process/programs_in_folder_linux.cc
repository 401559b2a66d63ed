#include "platform/process/programs_in_folder.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <system_error>

namespace zephrakon::platform {
namespace {

// The kernel appends this to the link of a program file that was deleted while it runs.
constexpr std::string_view DeletedSuffix = " (deleted)";

bool is_process_id(std::string_view name, int& pid)
{
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    return !name.empty() && error == std::errc() && end == name.data() + name.size() && pid > 0;
}

bool lies_below(std::string_view program, std::string_view folder)
{
    return program.size() > folder.size() && program.starts_with(folder) && program[folder.size()] == '/';
}

}  // namespace

std::vector<RunningProgram> programs_running_in(const std::filesystem::path& folder)
{
    std::vector<RunningProgram> found;
    std::error_code error;
    std::filesystem::path real = std::filesystem::canonical(folder, error);
    if (error)
        return found;
    std::string root = real.native();
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();

    std::filesystem::directory_iterator processes("/proc", error);
    for (; !error && processes != std::filesystem::directory_iterator(); processes.increment(error)) {
        int pid = 0;
        if (!is_process_id(processes->path().filename().native(), pid))
            continue;
        std::error_code link_error;
        std::filesystem::path program = std::filesystem::read_symlink(processes->path() / "exe", link_error);
        if (link_error)
            continue;
        std::string text = program.native();
        if (text.ends_with(DeletedSuffix))
            text.resize(text.size() - DeletedSuffix.size());
        if (lies_below(text, root))
            found.push_back(RunningProgram{pid, std::filesystem::path(text)});
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.pid < b.pid; });
    return found;
}

}  // namespace zephrakon::platform

/*
 * Finds and follows processes through /proc and the platform's status calls. A SeenProcess keeps
 * the start time next to the id, and its checks read the status afresh through same_process(),
 * which rejects a later process that got the same id.
 */
#include "tests/support/process_watch.h"

#include <string>

#include "platform/process/process_tree.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace zephrakon::test {

std::vector<int> processes_working_in(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::vector<int> found;
    std::error_code error;
    // If /proc can't be read, the loop doesn't run and the result is empty.
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        // Only names made of digits are processes; entries such as "self" or "meminfo" are passed
        // over.
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code ignored;
        // The link can't be read for a process that has just ended or that belongs to somebody
        // else, and such a process is skipped.
        const fs::path cwd = fs::read_symlink(entry.path() / "cwd", ignored);
        // The kernel reports resolved paths, so `folder` must not contain symbolic links.
        if (!ignored && cwd.string().rfind(folder.string(), 0) == 0)
            found.push_back(std::stoi(name));
    }
    return found;
}

std::optional<int> wait_for_pid_file(const std::filesystem::path& file, std::chrono::milliseconds limit)
{
    if (!wait_until([&] { return std::filesystem::exists(file); }, limit))
        return std::nullopt;
    // stoi throws when the file doesn't start with a number, which counts as no pid.
    try {
        return std::stoi(read_text(file));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

namespace {

std::optional<platform::ProcessStatus> same_process(const SeenProcess& seen)
{
    if (!seen.start_ticks)
        return std::nullopt;
    auto status = platform::read_process_status(seen.pid);
    // An id seen with start time 500 and now showing 900 belongs to another process.
    if (!status || status->start_ticks != *seen.start_ticks)
        return std::nullopt;
    return status;
}

}  // namespace

SeenProcess SeenProcess::look(int pid)
{
    SeenProcess seen{pid, std::nullopt};
    if (auto status = platform::read_process_status(pid))
        seen.start_ticks = status->start_ticks;
    return seen;
}

bool SeenProcess::exists() const
{
    return same_process(*this).has_value();
}

bool SeenProcess::runs() const
{
    auto status = same_process(*this);
    return status && status->state != 'Z';
}

bool SeenProcess::is_zombie() const
{
    auto status = same_process(*this);
    return status && status->state == 'Z';
}

void SeenProcess::kill_if_left() const
{
    // Passes on the status just checked, so the kill is tied to that process and not to the bare
    // id.
    if (auto status = same_process(*this); status && status->state != 'Z')
        (void)platform::kill_if_same(*status);
}

}  // namespace zephrakon::test

#include "platform/process/process_tree.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/fs/file_descriptor.h"
#include "platform/fs/files.h"
#include "platform/process/pidfd_wait.h"

namespace zephrakon::platform {

std::optional<ProcessStatus> read_process_status(int pid)
{
    auto text = read_whole_file("/proc/" + std::to_string(pid) + "/stat", 4096);
    if (!text)
        return std::nullopt;
    // The command name in parentheses may hold blanks and parentheses: the fields start after the last ')'.
    std::size_t close = text->rfind(')');
    if (close == std::string::npos || close + 2 >= text->size())
        return std::nullopt;
    ProcessStatus status;
    status.pid = pid;
    const char* cursor = text->c_str() + close + 2;
    status.state = *cursor;
    char* end = nullptr;
    // Fields after the state: ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime
    // stime cutime cstime priority nice num_threads itrealvalue starttime.
    long long fields[19] = {};
    cursor += 1;
    for (long long& field : fields) {
        field = std::strtoll(cursor, &end, 10);
        if (end == cursor)
            return std::nullopt;
        cursor = end;
    }
    status.parent = static_cast<int>(fields[0]);
    status.group = static_cast<int>(fields[1]);
    status.session = static_cast<int>(fields[2]);
    status.start_ticks = static_cast<std::uint64_t>(fields[18]);
    return status;
}

std::vector<ProcessStatus> list_processes()
{
    std::vector<ProcessStatus> processes;
    DIR* folder = ::opendir("/proc");
    if (folder == nullptr)
        return processes;
    while (dirent* entry = ::readdir(folder)) {
        char* end = nullptr;
        long pid = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || pid <= 0)
            continue;
        if (auto status = read_process_status(static_cast<int>(pid)))
            processes.push_back(*status);
    }
    ::closedir(folder);
    return processes;
}

namespace {

std::string children_list(int pid, const std::string& thread)
{
    return "/proc/" + std::to_string(pid) + "/task/" + thread + "/children";
}

// The children of `pid` from each of its threads' lists; none when it is gone.
std::vector<ProcessStatus> children_from_lists(int pid)
{
    std::vector<ProcessStatus> children;
    DIR* threads = ::opendir(("/proc/" + std::to_string(pid) + "/task").c_str());
    if (threads == nullptr)
        return children;
    while (dirent* entry = ::readdir(threads)) {
        // A thread that ended in between has no list any more.
        auto text =
            entry->d_name[0] == '.' ? std::nullopt : read_whole_file(children_list(pid, entry->d_name), 1 << 20);
        const char* cursor = text ? text->c_str() : "";
        for (char* end = nullptr;; cursor = end) {
            const long child = std::strtol(cursor, &end, 10);
            if (end == cursor)
                break;
            if (auto status = read_process_status(static_cast<int>(child)))
                children.push_back(*status);
        }
    }
    ::closedir(threads);
    return children;
}

bool kernel_lists_children()
{
    const int self = ::getpid();
    return ::access(children_list(self, std::to_string(self)).c_str(), R_OK) == 0;
}

}  // namespace

std::vector<ProcessStatus> children_of_this_process()
{
    return children_of(::getpid());
}

std::vector<ProcessStatus> children_of(int pid)
{
    if (!kernel_lists_children()) {
        std::vector<ProcessStatus> all = list_processes();
        std::erase_if(all, [pid](const ProcessStatus& process) { return process.parent != pid; });
        return all;
    }
    return children_from_lists(pid);
}

std::optional<std::string> process_title(int pid)
{
    std::optional<std::string> text = read_whole_file("/proc/" + std::to_string(pid) + "/cmdline", 4096);
    if (!text)
        return std::nullopt;
    while (!text->empty() && text->back() == '\0')
        text->pop_back();
    std::replace(text->begin(), text->end(), '\0', ' ');
    return text;
}

std::optional<std::vector<ProcessStatus>> group_and_descendants_nearby(int leader)
{
    int subreaper = 0;
    if (::prctl(PR_GET_CHILD_SUBREAPER, &subreaper) != 0 || subreaper == 0 || !kernel_lists_children())
        return std::nullopt;
    std::vector<ProcessStatus> found;
    std::vector<int> parents{leader};
    // Members whose parent ended came back to this process; their own children stay theirs.
    for (const ProcessStatus& child : children_from_lists(::getpid())) {
        if (child.group == leader && child.pid != leader) {
            found.push_back(child);
            parents.push_back(child.pid);
        }
    }
    for (std::size_t next = 0; next < parents.size(); ++next) {
        for (const ProcessStatus& child : children_from_lists(parents[next])) {
            const bool seen = std::any_of(found.begin(), found.end(),
                                          [&](const ProcessStatus& known) { return known.pid == child.pid; });
            if (!seen && child.pid != leader) {
                found.push_back(child);
                parents.push_back(child.pid);
            }
        }
    }
    return found;
}

std::vector<ProcessStatus> descendants_of(const std::vector<ProcessStatus>& processes, int pid)
{
    std::vector<ProcessStatus> found;
    std::vector<int> parents{pid};
    for (std::size_t next = 0; next < parents.size(); ++next) {
        for (const ProcessStatus& process : processes) {
            if (process.parent == parents[next] && process.pid != pid) {
                found.push_back(process);
                parents.push_back(process.pid);
            }
        }
    }
    return found;
}

std::optional<FileDescriptor> pin_process(const ProcessStatus& status)
{
    // Hold the process through a pidfd, then check it is still the one we saw: a signal through
    // the pidfd can't reach a process that took over the id meanwhile.
    int raw = static_cast<int>(::syscall(SYS_pidfd_open, status.pid, 0));
    if (raw < 0)
        return std::nullopt;
    FileDescriptor pidfd(raw);
    auto now = read_process_status(status.pid);
    if (!now || now->start_ticks != status.start_ticks)
        return std::nullopt;
    return pidfd;
}

bool signal_pinned(const FileDescriptor& pidfd, int signal)
{
    return ::syscall(SYS_pidfd_send_signal, pidfd.get(), signal, nullptr, 0) == 0;
}

std::optional<FileDescriptor> kill_if_same(const ProcessStatus& status)
{
    std::optional<FileDescriptor> pidfd = pin_process(status);
    if (pidfd)
        (void)signal_pinned(*pidfd, SIGKILL);
    return pidfd;
}

void wait_for_all(const std::vector<FileDescriptor>& pidfds, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (const FileDescriptor& pidfd : pidfds)
        (void)wait_for_pidfd(pidfd, deadline);
}

std::string boot_id()
{
    auto text = read_whole_file("/proc/sys/kernel/random/boot_id", 256);
    if (!text)
        return {};
    while (!text->empty() && (text->back() == '\n' || text->back() == ' '))
        text->pop_back();
    return *text;
}

void kill_group_members(int group, std::uint64_t leader_ticks)
{
    if (group <= 1)
        return;
    // An id can't be reused while any process has it as its group, so a leader of another start
    // time means the noted group ended and the id now names someone else's.
    if (const auto leader = read_process_status(group); leader && leader->start_ticks != leader_ticks)
        return;
    std::vector<FileDescriptor> dying;
    for (const ProcessStatus& process : list_processes()) {
        if (process.group == group && process.start_ticks >= leader_ticks && process.state != 'Z') {
            if (auto pidfd = kill_if_same(process))
                dying.push_back(std::move(*pidfd));
        }
    }
    wait_for_all(dying, std::chrono::seconds(2));
}

}  // namespace zephrakon::platform

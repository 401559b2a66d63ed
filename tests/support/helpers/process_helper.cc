// A child for process tests: does one small thing that a test can check from outside.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/process/own_process.h"

// POSIX leaves this declaration to the program.
extern char** environ;

namespace {

void print_descriptors()
{
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr)
        return;
    std::vector<int> open;
    while (dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.')
            continue;
        int fd = std::atoi(entry->d_name);
        // The listing's own descriptor is in the folder too, but it was opened here and not
        // inherited.
        if (fd != dirfd(folder))
            open.push_back(fd);
    }
    closedir(folder);
    // readdir promises no order; sorting as numbers puts 10 after 9, so a test can compare the
    // line.
    std::sort(open.begin(), open.end());
    std::string line;
    for (int fd : open)
        line += (line.empty() ? "" : " ") + std::to_string(fd);
    std::printf("%s\n", line.c_str());
}

void print_signal_lines()
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return;
    char line[512];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        // Blocked and ignored signals both survive exec, so these masks show what the parent
        // passed on.
        if (std::strncmp(line, "SigBlk:", 7) == 0 || std::strncmp(line, "SigIgn:", 7) == 0)
            std::fputs(line, stdout);
    }
    std::fclose(status);
}

void write_pid(const char* file)
{
    // Written under another name and then renamed, so that a test waiting for `file` never finds
    // it empty or half written.
    std::string temporary = std::string(file) + ".tmp";
    FILE* out = std::fopen(temporary.c_str(), "w");
    if (out == nullptr)
        std::_Exit(3);
    std::fprintf(out, "%d\n", static_cast<int>(getpid()));
    std::fclose(out);
    std::rename(temporary.c_str(), file);
}

// Leaves a child that sleeps until it is killed, its pid in `file`. By default it stays in this
// process's group; leave_group moves it to a session of its own, and parent_exits takes its parent
// away. This function doesn't return.
void start_grandchild(const char* file, bool leave_group, bool parent_exits)
{
    pid_t pid = fork();
    if (pid == 0) {
        if (leave_group)
            setsid();
        write_pid(file);
        for (;;)
            pause();
    }
    if (parent_exits) {
        // Waits for the pid file, so whoever sees this process end can read the pid at once.
        while (access(file, F_OK) != 0)
            usleep(1000);
        std::exit(0);
    }
    for (;;)
        pause();
}

// A daemon the classic way: a middle process starts it in a session of its own and ends, while
// this process stays.
void start_daemon(const char* file)
{
    pid_t middle = fork();
    if (middle == 0) {
        if (fork() == 0) {
            setsid();
            write_pid(file);
            for (;;)
                pause();
        }
        // _exit skips the exit handlers and the flush of stdio buffers copied by fork.
        _exit(0);
    }
    // Reaps the middle process, after which the daemon is no descendant by parentage of this one.
    waitpid(middle, nullptr, 0);
    for (;;)
        pause();
}

}  // namespace

// Where descriptors 0, 1 and 2 led when the program started: "into" moves standard output.
std::string started_stdio[3];

// Has to come before run(), whose "into" mode reopens standard output. readlink adds no end byte,
// so the text is cut by the length it returns.
void note_stdio()
{
    for (int fd = 0; fd <= 2; ++fd) {
        char target[4096] = {};
        std::string link = "/proc/self/fd/" + std::to_string(fd);
        ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
        started_stdio[fd] = length > 0 ? std::string(target, static_cast<std::size_t>(length)) : "closed";
    }
}

int run(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    std::string mode = argv[1];
    if (mode == "into" && argc > 3) {
        if (std::freopen(argv[2], "w", stdout) == nullptr)
            return 3;
        // The file name takes the program name's place: "into out.txt args a" goes on as "out.txt
        // args a", with argc down from 5 to 3. The condition above makes sure that a mode follows.
        return run(argc - 2, argv + 2);
    } else if (mode == "stdio") {
        for (const std::string& target : started_stdio)
            std::printf("%s\n", target.c_str());
        // A session's leader has the session's id as its pid.
        std::printf("session %s\n", getsid(0) == getpid() ? "own" : "shared");
    } else if (mode == "signals") {
        print_signal_lines();
    } else if (mode == "exe") {
        std::printf("%s\n%s\n", zephrakon::platform::own_program_path().value_or("none").c_str(),
                    zephrakon::platform::sibling_program_path("zeph").value_or("none").c_str());
    } else if (mode == "fds") {
        print_descriptors();
    } else if (mode == "env") {
        for (int i = 2; i < argc; ++i) {
            const char* value = std::getenv(argv[i]);
            // An unset variable prints as NAME! and an empty one as NAME=, so a test can tell them
            // apart. The second format leaves its surplus argument unused.
            std::printf(value ? "%s=%s\n" : "%s!\n", argv[i], value ? value : "");
        }
    } else if (mode == "environment") {
        for (char** entry = environ; *entry != nullptr; ++entry)
            std::printf("%s\n", *entry);
    } else if (mode == "args") {
        for (int i = 2; i < argc; ++i)
            std::printf("%s\n", argv[i]);
    } else if (mode == "cwd") {
        char folder[4096];
        if (getcwd(folder, sizeof folder) == nullptr)
            return 3;
        std::printf("%s\n", folder);
    } else if (mode == "exit" && argc > 2) {
        return std::atoi(argv[2]);
    } else if (mode == "signal" && argc > 2) {
        // An ignored signal stays ignored across exec; the default action is put back so that
        // raise can end the process. Exit code 4 means that it didn't.
        std::signal(std::atoi(argv[2]), SIG_DFL);
        raise(std::atoi(argv[2]));
        return 4;
    } else if (mode == "cat") {
        char buffer[4096];
        ssize_t got;
        while ((got = read(0, buffer, sizeof buffer)) > 0) {
            if (write(1, buffer, static_cast<std::size_t>(got)) != got)
                return 3;
        }
    } else if (mode == "sleep") {
        sleep(60);
    } else if ((mode == "grandchild" || mode == "orphan" || mode == "escapee") && argc > 2) {
        start_grandchild(argv[2], mode == "escapee", mode == "orphan");
    } else if (mode == "daemon" && argc > 2) {
        start_daemon(argv[2]);
    } else {
        // Also reached by a known mode that lacks its argument, such as "exit" without a code.
        return 2;
    }
    std::fflush(stdout);
    return 0;
}

int main(int argc, char** argv)
{
    note_stdio();
    return run(argc, argv);
}

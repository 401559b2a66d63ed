#include "platform/process/program_start.h"

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>

#include "platform/system_error.h"

extern char** environ;

namespace zephrakon::platform {
namespace {

// posix_spawn's attribute and file-action records, released together.
class SpawnSetup {
public:
    SpawnSetup()
    {
        ::posix_spawnattr_init(&attributes_);
        ::posix_spawn_file_actions_init(&actions_);
        // The child's signal dispositions and mask start clean, whatever the caller ignores.
        sigset_t all;
        sigset_t none;
        sigfillset(&all);
        sigemptyset(&none);
        ::posix_spawnattr_setsigdefault(&attributes_, &all);
        ::posix_spawnattr_setsigmask(&attributes_, &none);
        ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);
        for (int fd = 0; fd <= 2; ++fd)
            ::posix_spawn_file_actions_addopen(&actions_, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
        // Our own descriptors are close-on-exec already; this also covers any a library left open.
        ::posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    ~SpawnSetup()
    {
        ::posix_spawn_file_actions_destroy(&actions_);
        ::posix_spawnattr_destroy(&attributes_);
    }

    [[nodiscard]] int change_folder(const std::filesystem::path& folder)
    {
        return folder.empty() ? 0 : ::posix_spawn_file_actions_addchdir_np(&actions_, folder.c_str());
    }

    // 0, or the errno of the failed start (glibc's posix_spawn reports exec failures too).
    [[nodiscard]] int spawn(const std::filesystem::path& program, const std::vector<std::string>& args)
    {
        std::vector<std::string> words;
        words.push_back(program.string());
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        return ::posix_spawn(&pid, program.c_str(), &actions_, &attributes_, argv.data(), environ);
    }

private:
    posix_spawnattr_t attributes_;
    posix_spawn_file_actions_t actions_;
};

}  // namespace

core::Result<void> start_detached(const std::filesystem::path& program, const std::vector<std::string>& args,
                                  const std::filesystem::path& working_dir)
{
    SpawnSetup setup;
    int error_number = setup.change_folder(working_dir);
    if (error_number == 0)
        error_number = setup.spawn(program, args);
    if (error_number != 0)
        return SystemError::from_errno("", error_number).failure();
    return core::succeeded();
}

}  // namespace zephrakon::platform

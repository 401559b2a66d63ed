/*
 * Picks the user's private staging root, makes randomly named folders in it and clears out old
 * ones. The name maker and the name test must agree, since clearing recognises stages by name
 * alone before it checks type and owner. is_private_folder is the common test for the root and for
 * each new stage.
 */
#include "platform/installer/user_staging.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/desktop/known_folders.h"
#include "platform/fs/file_descriptor.h"
#include "platform/fs/no_follow_removal.h"
#include "platform/process/programs_in_folder.h"
#include "platform/random/random.h"
#include "platform/system_error.h"

namespace zephrakon::platform {

namespace {

constexpr std::string_view StagePrefix = "Zephrakon-update-";

// A real folder (lstat) of the effective user that neither group nor others can write.
bool is_private_folder(const std::filesystem::path& path)
{
    struct stat facts { };
    // The mask 022 is the write bits of group and others: 0755 passes, while 0775 leaves 020 and
    // fails.
    return ::lstat(path.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode) && facts.st_uid == ::geteuid() &&
        (facts.st_mode & 022) == 0;
}

// Gives only the path; whether it exists and is private is for the caller to check.
std::optional<std::filesystem::path> cache_home()
{
    if (auto cache = absolute_variable("XDG_CACHE_HOME"))
        return cache;
    if (auto home = absolute_variable("HOME"))
        return *home / ".cache";
    return std::nullopt;
}

bool is_stage_digit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

}  // namespace

std::string update_stage_name(std::uint64_t number)
{
    // Sixteen digits and the terminating zero; the number 255 gives "00000000000000ff".
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016" PRIx64, number);
    return std::string(StagePrefix) + digits;
}

bool is_update_stage_name(std::string_view name)
{
    // The prefix has 17 characters and the digits 16. The length is tested first, so the range
    // after the prefix is exactly those 16; upper-case digits are refused.
    return name.size() == 33 && name.starts_with(StagePrefix) &&
        std::all_of(name.begin() + StagePrefix.size(), name.end(), is_stage_digit);
}

base::Result<std::filesystem::path> user_staging_root()
{
    // A runtime folder that fails the test is no error; the cache folder is tried instead.
    if (auto runtime = absolute_variable("XDG_RUNTIME_DIR"); runtime && is_private_folder(*runtime))
        return *runtime;
    const auto cache = cache_home();
    if (!cache)
        return base::failed("no folder for staging (XDG_CACHE_HOME or HOME)");
    ::mkdir(cache->c_str(), 0700);
    // mkdir's result isn't needed: an existing folder is the usual case, and if none could be
    // made, for instance because the parent is missing, lstat fails here and the root is refused.
    if (!is_private_folder(*cache))
        return base::failed(cache->string() + ": not a plain folder of yours");
    return *cache;
}

void remove_old_update_stages(const std::filesystem::path& root)
{
    remove_own_folders_named(root, is_update_stage_name);
}

void remove_own_folders_named(const std::filesystem::path& root, const std::function<bool(std::string_view)>& named)
{
    // O_NOFOLLOW makes a root that is itself a link fail to open, and then nothing is cleared.
    FileDescriptor folder(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder)
        return;
    // closedir closes the descriptor it was given, so the listing gets a duplicate and `folder`
    // stays usable for fstatat.
    DIR* listing = ::fdopendir(::dup(folder.get()));
    if (listing == nullptr)
        return;
    // Names are gathered first and removed after the listing is closed, so the folder doesn't
    // change while it is being read.
    std::vector<std::string> stages;
    while (const dirent* entry = ::readdir(listing)) {
        struct stat facts { };
        // Looked up relative to the open folder and without following links, so a link to a folder
        // fails S_ISDIR and is passed over.
        if (named(entry->d_name) && ::fstatat(folder.get(), entry->d_name, &facts, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(facts.st_mode) && facts.st_uid == ::geteuid())
            stages.emplace_back(entry->d_name);
    }
    ::closedir(listing);
    // A stage whose program still runs keeps everything: the run (this one among them) loads the
    // libraries beside it later, and deleting its files wouldn't end it anyway.
    for (const std::string& stage : stages)
        if (programs_running_in(root / stage).empty())
            (void)remove_tree_no_follow(root / stage, {});
}

base::Result<std::filesystem::path> make_update_stage(const std::filesystem::path& root)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        // Two 32-bit draws fill the upper and lower halves of the number.
        const std::uint64_t number = (std::uint64_t{random_u32()} << 32) | random_u32();
        const std::filesystem::path stage = root / update_stage_name(number);
        // mkdir fails on any existing entry, even a link, so a folder made earlier is never
        // adopted. Only a taken name earns another try; other errors would repeat.
        if (::mkdir(stage.c_str(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            return base::failed(stage.string() + ": " + errno_text(errno));
        }
        if (!is_private_folder(stage))
            return base::failed(root.string() + ": no new folder for the update");
        return stage;
    }
    return base::failed(root.string() + ": no new folder for the update");
}

}  // namespace zephrakon::platform

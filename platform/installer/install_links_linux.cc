#include "platform/installer/install_links.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs/files.h"
#include "platform/system_error.h"

namespace zephrakon::platform {

namespace {

std::filesystem::path temporary_beside(const std::filesystem::path& file)
{
    return file.parent_path() / ("." + file.filename().string() + ".zephrakon-new");
}

std::optional<std::string> link_target(const std::filesystem::path& link)
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(link.c_str(), buffer, sizeof buffer);
    if (length < 0)
        return std::nullopt;
    return std::string(buffer, static_cast<std::size_t>(length));
}

base::Result<void> make_link(const std::filesystem::path& link, const std::filesystem::path& target)
{
    const auto temporary = temporary_beside(link);
    ::unlink(temporary.c_str());
    if (::symlink(target.c_str(), temporary.c_str()) != 0 || ::rename(temporary.c_str(), link.c_str()) != 0) {
        const int failure = errno;
        ::unlink(temporary.c_str());
        return base::failed(link.string() + ": " + errno_text(failure));
    }
    return base::succeeded();
}

}  // namespace

base::Result<void> write_file_atomically(const std::filesystem::path& file, const std::string& text, unsigned mode)
{
    const auto temporary = temporary_beside(file);
    ::unlink(temporary.c_str());
    auto written = write_new_file(temporary, mode, text);
    if (written)
        written = replace_file(temporary, file);
    if (!written) {
        ::unlink(temporary.c_str());
        return base::Refusal{std::string(), file.string() + ": " + written.error(), written.refusal().cause};
    }
    return base::succeeded();
}

base::Result<UndoStep> place_link(const std::filesystem::path& link, const std::filesystem::path& target)
{
    std::error_code made;
    std::filesystem::create_directories(link.parent_path(), made);
    struct stat facts { };
    std::optional<std::string> previous;
    if (::lstat(link.c_str(), &facts) == 0) {
        if (!S_ISLNK(facts.st_mode))
            return base::failed(link.string() + " is in the way");
        previous = link_target(link);
    }
    ZEPH_TRY_VOID(make_link(link, target));
    return UndoStep([link, previous] {
        if (previous)
            (void)make_link(link, *previous);
        else
            ::unlink(link.c_str());
    });
}

base::Result<UndoStep> place_text_file(const std::filesystem::path& file, const std::string& text)
{
    std::error_code made;
    std::filesystem::create_directories(file.parent_path(), made);
    struct stat facts { };
    std::optional<std::string> previous;
    if (::lstat(file.c_str(), &facts) == 0) {
        if (!S_ISREG(facts.st_mode))
            return base::failed(file.string() + " is in the way");
        previous = read_whole_file(file, 1 << 20);
    }
    ZEPH_TRY_VOID(write_file_atomically(file, text, 0644));
    return UndoStep([file, previous] {
        if (previous)
            (void)write_file_atomically(file, *previous, 0644);
        else
            ::unlink(file.c_str());
    });
}

}  // namespace zephrakon::platform

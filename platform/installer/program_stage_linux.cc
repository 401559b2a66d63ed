#include "platform/installer/program_stage.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/fs/files.h"
#include "platform/installer/package_contents.h"
#include "platform/installer/user_staging.h"
#include "platform/process/own_process.h"
#include "platform/system_error.h"

namespace zephrakon::platform {

bool copy_file_checked(const std::filesystem::path& source, const std::filesystem::path& target, std::string& error)
{
    FileDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!in) {
        error = target.string() + ": " + source.string() + ": " + errno_text(errno);
        return false;
    }
    auto out = create_new_file(target, 0700);
    if (!out) {
        error = target.string() + ": " + out.error();
        return false;
    }
    std::uint64_t copied = 0;
    core::Result<void> written = core::succeeded();
    const bool read = read_pieces(
        in,
        [&](std::span<const std::uint8_t> piece) {
            copied += piece.size();
            written = write_all(*out, std::string_view(reinterpret_cast<const char*>(piece.data()), piece.size()));
            return written.ok();
        },
        error);
    if (!read || !written) {
        error = target.string() + ": " + (!written ? written.error() : error);
        return false;
    }
    struct stat facts { };
    if (::fstat(in.get(), &facts) != 0 || static_cast<std::uint64_t>(facts.st_size) != copied) {
        error = target.string() + ": the copy isn't the size of " + source.string();
        return false;
    }
    return true;
}

// The shared libraries beside the program (its setup library): the staged copy loads them from
// beside itself. Only regular files, never through a link.
bool copy_libraries(const std::filesystem::path& folder, const std::filesystem::path& stage, std::string& error)
{
    std::error_code failure;
    for (const auto& entry : std::filesystem::directory_iterator(folder, failure)) {
        std::error_code unreadable;
        if (entry.path().extension() == ".so" &&
            entry.symlink_status(unreadable).type() == std::filesystem::file_type::regular &&
            !copy_file_checked(entry.path(), stage / entry.path().filename(), error))
            return false;
    }
    return true;
}

std::optional<std::filesystem::path> stage_program_copy(const std::filesystem::path& program,
                                                        const std::filesystem::path& root, std::string& error)
{
    remove_old_update_stages(root);
    const auto stage = make_update_stage(root, error);
    if (!stage)
        return std::nullopt;
    const auto staged = *stage / program.filename();
    if (!copy_file_checked(program, staged, error) || !copy_libraries(program.parent_path(), *stage, error))
        return std::nullopt;
    return staged;
}

std::optional<std::filesystem::path> stage_own_program_copy(std::string& error)
{
    const auto program = own_program_path();
    if (!program) {
        error = "Zephrakon";
        return std::nullopt;
    }
    const auto root = user_staging_root(error);
    if (!root)
        return std::nullopt;
    return stage_program_copy(*program, *root, error);
}

}  // namespace zephrakon::platform

/*
 * Copies the program and the libraries beside it into a fresh private folder, ready to be started
 * from there. stage_own_program_copy supplies the running program and the user's staging root,
 * stage_program_copy prepares the folder, and copy_file_checked does the copying for both kinds of
 * file. The first refusal ends the run and is handed up; files copied until then stay in the
 * stage.
 */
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

base::Result<void> copy_file_checked(const std::filesystem::path& source, const std::filesystem::path& target)
{
    // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer; it changes nothing for
    // a regular file.
    FileDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!in)
        return base::failed(target.string() + ": " + source.string() + ": " + errno_text(errno));
    auto out = create_new_file(target, 0700);
    if (!out)
        return base::failed(target.string() + ": " + out.error());
    std::uint64_t copied = 0;
    // Kept outside the callback so the reason for a failed write survives it; the callback then
    // returns false to end the reading.
    base::Result<void> written = base::succeeded();
    const auto read = read_pieces(in, [&](std::span<const std::uint8_t> piece) {
        copied += piece.size();
        written = write_all(*out, std::string_view(reinterpret_cast<const char*>(piece.data()), piece.size()));
        return written.ok();
    });
    // Checked before the read result, so a failed write is reported with its own reason whatever
    // read_pieces returns after being stopped.
    if (!written)
        return base::failed(target.string() + ": " + written.error());
    if (!read)
        return base::failed(target.string() + ": " + read.error());
    struct stat facts { };
    // The size is asked of the open source after the copy, which catches a file that changed
    // meanwhile: 1000 bytes copied from a file now 1200 long is refused.
    if (::fstat(in.get(), &facts) != 0 || static_cast<std::uint64_t>(facts.st_size) != copied)
        return base::failed(target.string() + ": the copy isn't the size of " + source.string());
    return base::succeeded();
}

// The shared libraries beside the program (its setup library): the staged copy loads them from
// beside itself. Only regular files, never through a link.
base::Result<void> copy_libraries(const std::filesystem::path& folder, const std::filesystem::path& stage)
{
    std::error_code failure;
    for (const auto& entry : std::filesystem::directory_iterator(folder, failure)) {
        std::error_code unreadable;
        // Only the last extension counts, so "libx.so" is copied and "libx.so.1", whose extension
        // is ".1", is not.
        if (entry.path().extension() != ".so" ||
            entry.symlink_status(unreadable).type() != std::filesystem::file_type::regular)
            continue;
        ZEPH_TRY_VOID(copy_file_checked(entry.path(), stage / entry.path().filename()));
    }
    return base::succeeded();
}

base::Result<std::filesystem::path> stage_program_copy(const std::filesystem::path& program,
                                                       const std::filesystem::path& root)
{
    // Clearing must come before making: no program runs from the new stage yet, so the clearing
    // would take it as well.
    remove_old_update_stages(root);
    ZEPH_TRY(const auto stage, make_update_stage(root));
    const auto staged = stage / program.filename();
    ZEPH_TRY_VOID(copy_file_checked(program, staged));
    ZEPH_TRY_VOID(copy_libraries(program.parent_path(), stage));
    return staged;
}

base::Result<std::filesystem::path> stage_own_program_copy()
{
    const auto program = own_program_path();
    if (!program)
        return base::failed("Zephrakon");
    ZEPH_TRY(const auto root, user_staging_root());
    return stage_program_copy(*program, root);
}

}  // namespace zephrakon::platform

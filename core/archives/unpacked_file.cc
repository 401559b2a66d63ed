/*
 * Carries one unpacked file from exclusive creation through its writes to its final mode. A failed
 * write is remembered in the object, so a caller may leave the verdict to close(), which has to be
 * called for the file to leave mode 0600.
 */
#include "core/archives/unpacked_file.h"

#include <cerrno>
#include <string_view>
#include <system_error>

#include "platform/fs/files.h"

namespace zephrakon::core {

unsigned unpack_mode(bool executable)
{
    return executable ? 0755 : 0644;
}

// The mask keeps the nine permission bits: 04755 becomes 0755.
UnpackedFile::UnpackedFile(platform::FileDescriptor file, std::filesystem::path target, unsigned mode)
    : file_(std::move(file))
    , target_(std::move(target))
    , mode_(mode & 0777)
{
}

std::optional<UnpackedFile> UnpackedFile::create(const std::filesystem::path& target, unsigned mode,
                                                 OpenFailure& failure)
{
    auto file = platform::create_new_file(target, 0600);
    if (!file) {
        failure = file.refusal().cause == std::errc::file_exists ? OpenFailure::exists : OpenFailure::cannot_open;
        return std::nullopt;
    }
    return UnpackedFile(std::move(*file), target, mode);
}

bool UnpackedFile::write(std::span<const std::uint8_t> bytes)
{
    if (failed_)
        return false;
    std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // An empty chunk succeeds without reaching the descriptor.
    if (!bytes.empty() && !platform::write_all(file_, data))
        failed_ = true;
    return !failed_;
}

bool UnpackedFile::close()
{
    // The descriptor goes first, as the mode is set by path; this happens even after a failed
    // write.
    file_.reset();
    std::error_code error;
    std::filesystem::permissions(target_, static_cast<std::filesystem::perms>(mode_),
                                 std::filesystem::perm_options::replace, error);
    return !failed_ && !error;
}

}  // namespace zephrakon::core

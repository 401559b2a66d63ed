#include "core/archives/unpacked_file.h"

#include <cerrno>
#include <string_view>
#include <system_error>

#include "platform/fs/files.h"

namespace zephrakon::core {

UnpackedFile::UnpackedFile(platform::FileDescriptor file, std::filesystem::path target, bool executable)
    : file_(std::move(file))
    , target_(std::move(target))
    , executable_(executable)
{
}

std::optional<UnpackedFile> UnpackedFile::create(const std::filesystem::path& target, bool executable,
                                                 OpenFailure& failure)
{
    platform::SystemError error;
    auto file = platform::create_new_file(target, 0600, error);
    if (!file) {
        failure = error.code == std::errc::file_exists ? OpenFailure::exists : OpenFailure::cannot_open;
        return std::nullopt;
    }
    return UnpackedFile(std::move(*file), target, executable);
}

bool UnpackedFile::write(std::span<const std::uint8_t> bytes)
{
    if (failed_)
        return false;
    platform::SystemError error;
    std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!bytes.empty() && !platform::write_all(file_, data, error))
        failed_ = true;
    return !failed_;
}

bool UnpackedFile::close()
{
    file_.reset();
    using std::filesystem::perms;
    perms mode = perms::owner_read | perms::owner_write | perms::group_read | perms::others_read;
    if (executable_)
        mode |= perms::owner_exec | perms::group_exec | perms::others_exec;
    std::error_code error;
    std::filesystem::permissions(target_, mode, std::filesystem::perm_options::replace, error);
    return !failed_ && !error;
}

}  // namespace zephrakon::core

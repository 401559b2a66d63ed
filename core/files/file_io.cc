#include "core/files/file_io.h"

#include <string>

#include "core/encodings/text_paths.h"
#include "platform/fs/files.h"
#include "platform/random/random.h"

namespace zephrakon::core {
namespace {

enum class FileSecrecy { ordinary, secret };

bool write_atomically_with_mode(const std::filesystem::path& target, std::string_view data, FileSecrecy secrecy,
                                std::string& error)
{
    std::filesystem::path parent = target.parent_path();
    std::error_code failure;
    if (parent.empty()) {
        error = "can't create " + path_to_utf8(parent) + ": " +
            system_error_text(std::make_error_code(std::errc::no_such_file_or_directory));
        return false;
    }
    std::filesystem::create_directories(parent, failure);
    if (failure) {
        error = "can't create " + path_to_utf8(parent) + ": " + system_error_text(failure);
        return false;
    }

    std::filesystem::path temporary = target;
    temporary += ".tmp-" + std::to_string(platform::random_u32());
    auto remove_temporary = [&] {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
    };

    platform::SystemError write_failure;
    auto cant_write = [&] { error = "can't write " + path_to_utf8(temporary) + ": " + write_failure.text(); };

    unsigned mode = secrecy == FileSecrecy::secret ? 0600 : 0666;
    {
        auto file = platform::create_new_file(temporary, mode, write_failure);
        if (!file) {
            cant_write();
            return false;
        }
        if (!platform::write_all(*file, data, write_failure) || !platform::sync_file(*file, write_failure)) {
            file->reset();
            remove_temporary();
            cant_write();
            return false;
        }
    }

    if (!platform::replace_file(temporary, target, write_failure)) {
        remove_temporary();
        error = "can't replace " + path_to_utf8(target) + ": " + write_failure.text();
        return false;
    }
    platform::sync_folder(parent);
    return true;
}

}  // namespace

std::optional<std::string> read_file_limited(const std::filesystem::path& path, std::size_t limit)
{
    return platform::read_whole_file(path, limit);
}

bool write_text_file(const std::filesystem::path& target, std::string_view data, std::string& error)
{
    return write_atomically_with_mode(target, data, FileSecrecy::ordinary, error);
}

bool write_sensitive_file(const std::filesystem::path& target, std::string_view data, std::string& error)
{
    return write_atomically_with_mode(target, data, FileSecrecy::secret, error);
}

}  // namespace zephrakon::core

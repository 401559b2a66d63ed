#include "core/files/file_io.h"

#include <string>

#include "core/encodings/text_paths.h"
#include "platform/fs/files.h"
#include "platform/random/random.h"

namespace zephrakon::core {
namespace {

enum class NewFileMode {
    ordinary,  // 0666 narrowed by the umask
    secret,    // 0600
    as_before  // the mode, owner and group of the file it replaces
};

// A platform failure ("rename: <reason>") with what it was doing in front, its errno kept.
base::Refusal doing(const std::string& what, const base::Refusal& why)
{
    return base::Refusal{std::string(), what + ": " + why.message, why.cause};
}

base::Result<void> write_atomically_with_mode(const std::filesystem::path& target, std::string_view data,
                                              NewFileMode choice)
{
    std::filesystem::path parent = target.parent_path();
    std::error_code failure;
    if (parent.empty())
        failure = std::make_error_code(std::errc::no_such_file_or_directory);
    else
        std::filesystem::create_directories(parent, failure);
    if (failure)
        return doing("can't create " + path_to_utf8(parent),
                     base::Refusal{std::string(), system_error_text(failure), failure});

    std::filesystem::path temporary = target;
    temporary += ".tmp-" + std::to_string(platform::random_u32());
    const unsigned mode = choice == NewFileMode::secret ? 0600 : 0666;
    auto written = choice == NewFileMode::as_before ? platform::write_new_file_like(temporary, target, data)
                                                    : platform::write_new_file(temporary, mode, data);
    if (!written)
        return doing("can't write " + path_to_utf8(temporary), written.refusal());
    if (auto replaced = platform::replace_file(temporary, target); !replaced) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return doing("can't replace " + path_to_utf8(target), replaced.refusal());
    }
    platform::sync_folder(parent);
    return base::succeeded();
}

}  // namespace

std::optional<std::string> read_file_limited(const std::filesystem::path& path, std::size_t limit)
{
    return platform::read_whole_file(path, limit);
}

base::Result<void> write_text_file(const std::filesystem::path& target, std::string_view data)
{
    return write_atomically_with_mode(target, data, NewFileMode::ordinary);
}

base::Result<void> write_sensitive_file(const std::filesystem::path& target, std::string_view data)
{
    return write_atomically_with_mode(target, data, NewFileMode::secret);
}

base::Result<void> rewrite_text_file(const std::filesystem::path& target, std::string_view data)
{
    return write_atomically_with_mode(target, data, NewFileMode::as_before);
}

base::Result<void> create_text_file_if_missing(const std::filesystem::path& target, std::string_view data)
{
    std::error_code code;
    const std::filesystem::file_status status = std::filesystem::symlink_status(target, code);
    if (!code && std::filesystem::exists(status))
        return base::succeeded();
    const std::filesystem::path folder = target.parent_path();
    code.clear();
    std::filesystem::create_directories(folder, code);
    if (code)
        return base::Refusal{std::string(), "can't make " + path_to_utf8(folder) + ": " + system_error_text(code),
                             code};
    return write_text_file(target, data);
}

}  // namespace zephrakon::core

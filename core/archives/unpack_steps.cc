/*
 * Tests an unpack's destination, creates its folders and files, and settles its result. Filesystem
 * errors become refusals whose message names the path concerned. The steps share no state; an
 * opened file passes to the caller inside the returned UnpackedFile, which the caller then writes
 * and closes.
 */
#include "core/archives/unpack_steps.h"

#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"

namespace zephrakon::core {

ZipResult unpack_failure(std::string message)
{
    ZipResult result;
    result.error = std::move(message);
    return result;
}

bool unpack_destination_exists(const std::filesystem::path& dest)
{
    std::error_code code;
    // A failed lookup gives a type that also differs from not_found, so the error code must be
    // clear too.
    if (std::filesystem::status(dest, code).type() != std::filesystem::file_type::not_found && !code)
        return true;
    // status() reports a dangling link as not found; symlink_status() looks at the link itself.
    return std::filesystem::symlink_status(dest, code).type() == std::filesystem::file_type::symlink;
}

std::string fold_ascii_letters(std::string text)
{
    for (char& character : text)
        if (character >= 'A' && character <= 'Z')
            character = static_cast<char>(character - 'A' + 'a');
    return text;
}

base::Result<void> create_unpack_folder(const std::filesystem::path& target)
{
    std::error_code code;
    std::filesystem::create_directories(target, code);
    // A folder that already exists is no error, so repeated folder entries succeed; anything else
    // at the path is refused.
    if (!code && !std::filesystem::is_directory(target))
        code = std::make_error_code(std::errc::file_exists);
    if (code)
        return base::failed("can't create " + path_to_utf8(target) + ": " + system_error_text(code));
    return base::succeeded();
}

base::Result<UnpackedFile> create_unpack_file(const std::filesystem::path& target, unsigned mode)
{
    std::error_code code;
    std::filesystem::create_directories(target.parent_path(), code);
    if (code)
        return base::failed("can't create " + path_to_utf8(target.parent_path()) + ": " + system_error_text(code));
    bool present = std::filesystem::symlink_status(target, code).type() != std::filesystem::file_type::not_found;
    // Starts as `exists` because a target found present skips create(), which otherwise sets the
    // cause: a second "a/b" ends here.
    UnpackedFile::OpenFailure failure = UnpackedFile::OpenFailure::exists;
    auto file = present && !code ? std::nullopt : UnpackedFile::create(target, mode, failure);
    if (file)
        return std::move(*file);
    return base::failed(failure == UnpackedFile::OpenFailure::exists
                            ? "the archive names the same file twice: " + path_to_utf8(target)
                            : "can't write " + path_to_utf8(target));
}

void finish_unpack(ZipResult& result)
{
    // An archive of folder entries alone leaves the count at 0 and so fails.
    if (result.files > 0)
        result.ok = true;
    else
        result.error = "the archive has no files";
}

}  // namespace zephrakon::core

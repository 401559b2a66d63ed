/*
 * Answers the jobs' path questions, some from the path's text alone and some by asking the file
 * system, whose failures come back as error codes and not as exceptions.
 */
#include "core/backup/job_paths.h"

#include <chrono>
#include <system_error>

#include "core/settings/data_folder.h"

namespace zephrakon::core {
namespace {

namespace fs = std::filesystem;

// Looks at the entry itself and not at a link's target, so a dangling link is taken; a failed
// lookup gives a type other than not_found and so counts as taken too.
bool is_taken(const fs::path& path)
{
    std::error_code code;
    return fs::symlink_status(path, code).type() != fs::file_type::not_found;
}

bool starts_inside(const std::string& inner, const std::string& folder)
{
    // The closing slash keeps /a/site2 from passing as inside /a/site; a folder isn't inside
    // itself either.
    const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
    return inner.starts_with(prefix);
}

}  // namespace

fs::path job_work_folder(const fs::path& data_folder, std::int64_t id)
{
    return DataFolder(data_folder).backup_job_work(id);
}

bool is_full_zip_path(const fs::path& path)
{
    if (!path.is_absolute() || path.filename().empty())
        return false;
    const std::string extension = path.extension().string();
    // A name that is only ".zip" has an empty extension in std::filesystem, so it fails here.
    if (extension.size() != 4)
        return false;
    std::string lower;
    for (const char character : extension)
        lower += (character >= 'A' && character <= 'Z') ? static_cast<char>(character - 'A' + 'a') : character;
    return lower == ".zip";
}

std::string comparable_path_text(const fs::path& path)
{
    std::string text = path.lexically_normal().generic_string();
    // The normal form keeps a trailing separator: /a/b/../ becomes /a/ and then /a, while the root
    // stays /.
    while (text.size() > 1 && text.ends_with('/'))
        text.pop_back();
    return text;
}

bool is_inside_folder(const fs::path& inner, const fs::path& folder)
{
    if (starts_inside(comparable_path_text(inner), comparable_path_text(folder)))
        return true;
    std::error_code inner_error;
    std::error_code folder_error;
    // The inner path needn't exist yet: its existing part is resolved and the rest is only
    // normalized.
    const fs::path real_inner = fs::weakly_canonical(inner, inner_error);
    const fs::path real_folder = fs::weakly_canonical(folder, folder_error);
    return !inner_error && !folder_error &&
        starts_inside(comparable_path_text(real_inner), comparable_path_text(real_folder));
}

bool is_file_or_link_to_one(const fs::path& path)
{
    std::error_code code;
    return fs::is_regular_file(fs::status(path, code)) && !code;
}

fs::path free_file_name(const fs::path& folder, std::string_view stem, std::string_view suffix)
{
    for (int number = 1; number <= 99; ++number) {
        const fs::path candidate =
            folder / (std::string(stem) + (number == 1 ? "" : " " + std::to_string(number)) + std::string(suffix));
        if (!is_taken(candidate))
            return candidate;
    }
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    return folder / (std::string(stem) + " " + std::to_string(seconds) + std::string(suffix));
}

}  // namespace zephrakon::core

/*
 * Compares and checks folder paths; only absolute ones have a comparable form.
 */
#include "window/projects/folder_paths.h"

#include <filesystem>
#include <system_error>

#include "core/cleanup/clean_paths.h"

namespace zephrakon::window {

std::string posix_folder_form(std::string_view path)
{
    if (path.empty() || path.front() != '/')
        return {};
    return core::clean_compare_key(std::filesystem::path(std::string(path)));
}

bool folder_exists(std::string_view path)
{
    // Takes the error of a failed lookup, which then counts as missing instead of throwing.
    std::error_code failure;
    return !path.empty() && std::filesystem::is_directory(std::filesystem::path(std::string(path)), failure);
}

bool same_folder(std::string_view a, std::string_view b)
{
    auto first = posix_folder_form(a);
    // Two relative paths never match, even when equal, since both forms are empty.
    return !first.empty() && first == posix_folder_form(b);
}

}  // namespace zephrakon::window

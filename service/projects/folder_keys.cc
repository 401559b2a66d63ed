/*
 * Compares folders as text and refuses one that overlaps the data folder. path_key makes the text,
 * path_within compares two keys, and data_folder_clash asks path_within in both directions, since
 * either folder may hold the other.
 */
#include "service/projects/folder_keys.h"

#include <system_error>

#include "core/encodings/text_paths.h"

namespace zephrakon::service {
using namespace core;

std::string path_key(const std::filesystem::path& path)
{
    // Linux paths are bytes; the key keeps them as they are, so no name can make it fail.
    std::string key = path.lexically_normal().string();
    while (key.size() > 1 && key.back() == '/')
        key.pop_back();
    return key;
}

bool path_within(const std::filesystem::path& inner, const std::filesystem::path& outer)
{
    const std::string inner_key = path_key(inner);
    const std::string outer_key = path_key(outer);
    if (inner_key == outer_key)
        return true;
    if (inner_key.size() <= outer_key.size() || inner_key.compare(0, outer_key.size(), outer_key) != 0)
        return false;
    // Past the shared prefix a new element must begin: for outer /web, /web/shop has '/' at index
    // 4 and passes, /webshop has 's' and doesn't. An outer of "/" already ends in its slash.
    return outer_key.back() == '/' || inner_key[outer_key.size()] == '/';
}

std::optional<std::string> data_folder_clash(const std::filesystem::path& folder,
                                             const std::filesystem::path& data_folder, std::string_view what)
{
    std::error_code ignored;
    const std::filesystem::path real_folder = std::filesystem::weakly_canonical(folder, ignored);
    const std::filesystem::path real_data = std::filesystem::weakly_canonical(data_folder, ignored);
    const auto overlap = [](const std::filesystem::path& one, const std::filesystem::path& other) {
        // Empty paths stay out, as path_within reads the last character of outer's key;
        // weakly_canonical gives an empty path when it fails.
        return !one.empty() && !other.empty() && (path_within(one, other) || path_within(other, one));
    };
    if (!overlap(folder, data_folder) && !overlap(real_folder, real_data) && !overlap(folder, real_data) &&
        !overlap(real_folder, data_folder))
        return std::nullopt;
    return std::string(what) + " can't be Zephrakon's data folder (" + path_to_utf8(data_folder) +
        "), a folder that holds it or a folder inside it";
}

}  // namespace zephrakon::service

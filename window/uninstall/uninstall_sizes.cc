/*
 * Measures the two categories by adding up the same paths that uninstall_data_paths lists for
 * them, then turns each byte count into a text for the choices.
 */
#include "window/uninstall/uninstall_sizes.h"

#include <cstdint>

#include "window/projects/size_texts.h"
#include "window/uninstall/uninstall_data.h"

namespace zephrakon::window {

namespace {

namespace fs = std::filesystem;

std::uint64_t regular_bytes(const fs::path& item)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(item, error);
    if (fs::is_regular_file(status))
        return fs::file_size(item, error);
    // A link is neither a regular file nor a directory in symlink_status, so it adds nothing.
    if (!fs::is_directory(status))
        return 0;
    std::uint64_t bytes = 0;
    // Linked folders aren't entered by default. For files, is_regular_file follows a link, so the
    // extra is_symlink test is what keeps linked files out of the sum.
    for (auto entry = fs::recursive_directory_iterator(item, fs::directory_options::skip_permission_denied, error);
         !error && entry != fs::recursive_directory_iterator(); entry.increment(error))
        if (entry->is_regular_file(error) && !entry->is_symlink(error))
            bytes += entry->file_size(error);
    return bytes;
}

std::uint64_t category_bytes(const fs::path& data_folder, bool runtimes, bool databases)
{
    std::uint64_t bytes = 0;
    for (const fs::path& item : uninstall_data_paths(data_folder, runtimes, databases))
        bytes += regular_bytes(item);
    return bytes;
}

}  // namespace

UninstallSizes measure_uninstall_data(const fs::path& data_folder)
{
    // Both sizes stay empty, which the choices show as "…".
    if (data_folder.empty())
        return {};
    return {disk_size_text(category_bytes(data_folder, true, false)),
            disk_size_text(category_bytes(data_folder, false, true))};
}

}  // namespace zephrakon::window

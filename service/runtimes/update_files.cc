#include "service/runtimes/update_files.h"

#include <functional>
#include <system_error>
#include <vector>

namespace zephrakon::service {
namespace {

// Removes the entries of the folder that `doomed` picks. A link in the folder's place is left
// alone: following it would delete files somewhere else.
void remove_entries(const std::filesystem::path& folder,
                    const std::function<bool(const std::filesystem::path&)>& doomed)
{
    std::error_code error;
    if (std::filesystem::symlink_status(folder, error).type() != std::filesystem::file_type::directory)
        return;
    std::vector<std::filesystem::path> entries;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (doomed(it->path().filename()))
            entries.push_back(it->path());
    }
    for (const auto& entry : entries) {
        std::error_code ignored;
        // remove_all doesn't follow links: a link entry goes, its target stays.
        std::filesystem::remove_all(entry, ignored);
    }
}

}  // namespace

void remove_other_update_files(const std::filesystem::path& updates_folder, std::string_view keep)
{
    remove_entries(updates_folder,
                   [&](const std::filesystem::path& name) { return keep.empty() || name.string() != keep; });
}

void remove_partial_update_files(const std::filesystem::path& updates_folder)
{
    remove_entries(updates_folder, [](const std::filesystem::path& name) { return name.extension() == ".part"; });
}

}  // namespace zephrakon::service

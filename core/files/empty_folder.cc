#include "core/files/empty_folder.h"

#include <system_error>

namespace zephrakon::core {

namespace fs = std::filesystem;

bool is_missing_or_empty_folder(const fs::path& path)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (status.type() == fs::file_type::not_found)
        return true;
    if (error || status.type() != fs::file_type::directory)
        return false;
    return fs::is_empty(path, error) && !error;
}

}  // namespace zephrakon::core

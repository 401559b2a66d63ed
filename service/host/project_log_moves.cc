/*
 * Renames a project's two web logs from the old name to the new one, each through the same
 * single-file move, and ignores errors. Calling it twice is fine: the second pass finds nothing,
 * or only what was written to the old name since.
 */
#include "service/host/project_log_moves.h"

#include <system_error>

#include "core/encodings/text_paths.h"
#include "core/settings/data_folder.h"
#include "service/projects/project_logs.h"
#include "service/web/web_service.h"

namespace zephrakon::service {
using namespace core;

void move_log_file(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::error_code error;
    // Looks at the entry itself, so a link with a missing target still counts.
    if (!std::filesystem::exists(std::filesystem::symlink_status(from, error)))
        return;
    std::filesystem::path target = to;
    // A missing `to` sets the error, so `from` takes the plain name.
    const std::uintmax_t size = std::filesystem::file_size(to, error);
    if (!error && size != 0)
        target += ".old";
    std::filesystem::rename(from, target, error);
}

void move_project_logs(const std::filesystem::path& data_folder, const std::string& old_name,
                       const std::string& new_name)
{
    const std::filesystem::path web_folder = web_dir(data_folder);
    move_log_file(site_log_path(web_folder, std::string_view(old_name)),
                  site_log_path(web_folder, std::string_view(new_name)));
    move_log_file(app_log_path(web_folder, old_name), app_log_path(web_folder, new_name));
}

}  // namespace zephrakon::service

#include "core/projects/project_folder.h"

#include <cerrno>

#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "platform/fs/folder_identity.h"
#include "platform/system_error.h"

namespace zephrakon::core {

base::Result<std::filesystem::path> check_project_folder(const std::filesystem::path& folder)
{
    const std::string& text = folder.native();
    if (!folder.is_absolute())
        return base::failed("the folder must be a full path");
    std::string shown = path_to_utf8(folder);
    std::error_code status_error;
    // A NUL would cut the path short at every system call, so no folder can have such a name.
    if (text.find('\0') != std::string::npos || !std::filesystem::is_directory(folder, status_error))
        return base::failed("there's no folder " + shown);
    auto canonical = platform::final_path(folder);
    if (!canonical)
        return base::failed("can't use " + shown + ": " + canonical.error());
    // Every registered folder is written to config.json as text, so its final form must be UTF-8.
    if (!is_valid_utf8(canonical->native()))
        return base::failed("can't use " + shown + ": " +
                            platform::errno_text(EILSEQ));  // our own rule, not a failed call
    auto on_share = platform::is_on_network_share(*canonical);
    if (!on_share)
        return base::failed("can't use " + shown + ": " + on_share.error());
    if (*on_share)
        return base::failed(shown + " is on a network share; Zephrakon projects must be on a local drive");
    return std::move(canonical).value();
}

}  // namespace zephrakon::core

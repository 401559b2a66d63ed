#include "core/projects/project_folder.h"

#include <cerrno>

#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "platform/fs/folder_identity.h"
#include "platform/system_error.h"

namespace zephrakon::core {

std::optional<std::filesystem::path> check_project_folder(const std::filesystem::path& folder, std::string& error)
{
    const std::string& text = folder.native();
    if (!folder.is_absolute()) {
        error = "the folder must be a full path";
        return std::nullopt;
    }
    std::string shown = path_to_utf8(folder);
    std::error_code status_error;
    // A NUL would cut the path short at every system call, so no folder can have such a name.
    if (text.find('\0') != std::string::npos || !std::filesystem::is_directory(folder, status_error)) {
        error = "there's no folder " + shown;
        return std::nullopt;
    }
    auto canonical = platform::final_path(folder);
    if (!canonical) {
        error = "can't use " + shown + ": " + canonical.error();
        return std::nullopt;
    }
    // Every registered folder is written to config.json as text, so its final form must be UTF-8.
    if (!is_valid_utf8(canonical->native())) {
        error = "can't use " + shown + ": " + platform::errno_text(EILSEQ);  // our own rule, not a failed call
        return std::nullopt;
    }
    auto on_share = platform::is_on_network_share(*canonical);
    if (!on_share) {
        error = "can't use " + shown + ": " + on_share.error();
        return std::nullopt;
    }
    if (*on_share) {
        error = shown + " is on a network share; Zephrakon projects must be on a local drive";
        return std::nullopt;
    }
    return std::move(canonical).value();
}

}  // namespace zephrakon::core

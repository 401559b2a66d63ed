/*
 * Looks at the folder's direct entries, not at subfolders; a folder that can't be opened throws.
 */
#include "tests/support/temporary_files.h"

namespace zephrakon::test {

bool has_temporary_files(const std::filesystem::path& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos)
            return true;
    return false;
}

}  // namespace zephrakon::test

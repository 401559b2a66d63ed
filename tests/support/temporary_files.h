#pragma once

#include <filesystem>

namespace zephrakon::test {

// True when the folder holds an entry whose name has ".tmp-" in it: what an atomic write leaves
// behind when it fails to clean up.
[[nodiscard]] bool has_temporary_files(const std::filesystem::path& folder);

}  // namespace zephrakon::test

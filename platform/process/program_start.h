#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/result/result.h"

// The detached start of a program that must outlive its caller (the service, started by a
// client).
namespace zephrakon::platform {

// Starts `program` (executed directly, no search) with `args` after argv[0] detached
// (start_child's ChildTie::detached): in a session and process group of its own, in `working_dir`
// (the caller's folder when empty), with the caller's environment. Its standard input, output and
// error are /dev/null and it gets no other descriptor; its signals start at their defaults. The
// caller keeps no handle and doesn't wait. Refused with the reason of the start's errno (an exec
// failure included), which is the cause.
[[nodiscard]] base::Result<void> start_detached(const std::filesystem::path& program,
                                                const std::vector<std::string>& args,
                                                const std::filesystem::path& working_dir);

}  // namespace zephrakon::platform

#pragma once

#include <cstddef>
#include <string_view>

namespace zephrakon::core {

// Whether a server of the MariaDB series runs the text of an executable comment ("/*!" or "/*M!"
// and a version): always (no version, or one of five digits), never (the version 99.00.00 and
// later, which mariadb-dump writes to be skipped), or maybe.
enum class CommentRun { always, never, maybe };

struct ExecutableOpening {
    std::size_t length = 0;  // of the opening with its version
    CommentRun run = CommentRun::always;
};

// The executable comment opening at `at` (which starts with "/*!" or "/*M!").
[[nodiscard]] ExecutableOpening executable_opening(std::string_view text, std::size_t at);

}  // namespace zephrakon::core

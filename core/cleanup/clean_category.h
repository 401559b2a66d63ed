#pragma once

#include <string>
#include <system_error>

// The clean-up's own error codes, in the error category "zephrakon.clean".
namespace zephrakon::core {

enum class CleanError {
    link = 1,              // "it's a link"
    hard_link = 2,         // "it has more than one hard link"
    written_recently = 3,  // "it was written to within the day"
    gone = 4,              // "it isn't there any more"
};

[[nodiscard]] const std::error_category& clean_category();

[[nodiscard]] std::error_code make_clean_error(CleanError error);

// The reason code a failed file operation is reported with: "link", "hard_link", "in_use"; empty
// when nothing is reported for the path (it was written within the day, or it is gone).
[[nodiscard]] std::string reason_of(const std::error_code& error);

}  // namespace zephrakon::core

#pragma once

#include <string_view>

// Params of backup.get and backup.cancel and the members of the job object they answer.
namespace zephrakon::core::protocol {

inline constexpr std::string_view kJobIdKey = "id";
inline constexpr std::string_view kJobKindKey = "kind";
inline constexpr std::string_view kJobStateKey = "state";
inline constexpr std::string_view kJobStepKey = "step";
inline constexpr std::string_view kJobLogKey = "log";
inline constexpr std::string_view kJobFilesKey = "files";
inline constexpr std::string_view kJobTotalFilesKey = "total_files";
inline constexpr std::string_view kJobCancelledKey = "cancelled";

}  // namespace zephrakon::core::protocol

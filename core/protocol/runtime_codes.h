#pragma once

#include <string_view>

#include "core/protocol/host_codes.h"

// The kind of a runtime install job and the refusal codes of the runtime service.
namespace zephrakon::core::protocol {

inline constexpr std::string_view kInstallJobKind = "install";

inline constexpr std::string_view kDownloadsUnavailableCode = "downloads_unavailable";
inline constexpr std::string_view kNotRemovedCode = "not_removed";
inline constexpr std::string_view kRuntimeInUseCode = "in_use";
inline constexpr std::string_view kUnknownJobCode = "unknown_job";

}  // namespace zephrakon::core::protocol

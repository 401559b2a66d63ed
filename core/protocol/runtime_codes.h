#pragma once

#include <string_view>

#include "core/protocol/host_codes.h"

// The kind of a runtime install job and the refusal codes of the runtime service.
namespace zephrakon::core::protocol {

inline constexpr std::string_view InstallJobKind = "install";

}  // namespace zephrakon::core::protocol

namespace zephrakon::core::protocol::codes {

inline constexpr std::string_view DownloadsUnavailable = "downloads_unavailable";
inline constexpr std::string_view NotRemoved = "not_removed";
inline constexpr std::string_view InUse = "in_use";
inline constexpr std::string_view UnknownJob = "unknown_job";

}  // namespace zephrakon::core::protocol::codes

#pragma once

// The name of an install's marker file; its members are in keys.h.
namespace zephrakon::core::protocol {

inline constexpr const char* RuntimeMarkerFile = ".zephrakon-runtime.json";

}  // namespace zephrakon::core::protocol

/*
 * Spells the member names that describe one PHP pool; "pid" and "pids" are two separate members.
 */
#pragma once

#include <string_view>

// The keys of one PHP pool in the web status.
namespace zephrakon::core::protocol {

// The wire text is "key", not "name": a reader that looks for "name" finds no member of this set.
inline constexpr std::string_view PoolNameKey = "key";
inline constexpr std::string_view PoolVersionKey = "version";
inline constexpr std::string_view PoolPortsKey = "ports";
inline constexpr std::string_view PoolStateKey = "state";
inline constexpr std::string_view PoolSitesKey = "sites";
inline constexpr std::string_view PoolKeepRunningKey = "keep_running";
inline constexpr std::string_view PoolPidKey = "pid";
inline constexpr std::string_view PoolPidsKey = "pids";
inline constexpr std::string_view PoolIdleKey = "idle_s";
inline constexpr std::string_view PoolErrorKey = "error";

}  // namespace zephrakon::core::protocol

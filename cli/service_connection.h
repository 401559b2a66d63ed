#pragma once

#include <cstdint>
#include <optional>
#include <ostream>

#include "client/service_client.h"

// How every zeph command that needs the service reaches it.
namespace zephrakon::cli {

// Per-transfer time limits of the commands of this file (milliseconds).
inline constexpr std::uint32_t StatusTimeLimitMs = 15000;
inline constexpr std::uint32_t CliServiceStartWaitMs = 5000;
inline constexpr std::uint32_t ServiceStopTimeLimitMs = 30000;
inline constexpr std::uint32_t ProjectSwitchTimeLimitMs = 60000;  // start and stop of a project

// A client of this instance's service with `time_limit_ms`, starting zephrakond first when its
// channel doesn't exist (waiting up to 5 s for it). On failure the reason is already written to
// `err` ("Zephrakon: ...", "Zephrakon didn't start: ...", "Zephrakon started but can't be
// reached...") and the command ends with exit code 1.
[[nodiscard]] std::optional<client::ServiceClient> connect_or_start_service(std::uint32_t time_limit_ms,
                                                                            std::ostream& err);

}  // namespace zephrakon::cli

#pragma once

#include <cstdint>
#include <string>

// The ports the service hands out: the loopback ports of the PHP pools' workers and of the apps'
// fronts, each searched from its first port over a range, and the web front's pairs: the standard
// one, then the alternate pair and the pairs after it. Messages that name a range are made here.
namespace zephrakon::core {

inline constexpr std::uint16_t FirstPoolPort = 9100;
inline constexpr std::uint16_t FirstAppPort = 9300;
inline constexpr std::uint16_t FirstAppInternalPort = 9600;  // where an app's own server listens
inline constexpr std::uint32_t LoopbackRangeSize = 100;      // ports tried from each first port

inline constexpr std::uint16_t StandardHttpPort = 80;
inline constexpr std::uint16_t StandardHttpsPort = 443;
inline constexpr std::uint16_t AlternateHttpPort = 8080;
inline constexpr std::uint16_t AlternateHttpsPort = 8443;
inline constexpr int FallbackPairs = 20;  // 8080+i / 8443+i for i below this

// "there's no free port for PHP from 9100 upwards"
[[nodiscard]] std::string no_pool_port_message(std::uint16_t first = FirstPoolPort);
// "there's no free port for projects' own servers from 9300 upwards"
[[nodiscard]] std::string no_app_port_message(std::uint16_t first = FirstAppPort);
// "ports 80/443 and 8080-8099/8443-8462 are all taken by other programs"
[[nodiscard]] std::string no_web_ports_message();

}  // namespace zephrakon::core

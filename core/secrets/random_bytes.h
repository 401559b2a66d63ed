#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zephrakon::core {

// Fills `bytes` from the system's random source (certificate serials, passwords, login tokens).
// The source can't fail on Linux, so this answers true; `error` stays for callers on systems
// where it can. An empty span succeeds.
[[nodiscard]] bool random_bytes(std::span<std::uint8_t> bytes, std::string& error);

}  // namespace zephrakon::core

#pragma once

#include <cstdint>
#include <span>

#include "base/result/result.h"

namespace zephrakon::core {

// Fills `bytes` from the system's random source (certificate serials, passwords, login tokens).
// The source can't fail on Linux, so this succeeds; the refusal stays for callers on systems
// where it can. An empty span succeeds.
[[nodiscard]] base::Result<void> random_bytes(std::span<std::uint8_t> bytes);

}  // namespace zephrakon::core

#pragma once

#include <cstdint>

namespace zephrakon::platform {

// This process's id.
[[nodiscard]] std::uint32_t own_process_id();

}  // namespace zephrakon::platform

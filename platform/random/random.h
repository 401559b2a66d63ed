#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The system's non-deterministic random source and the wiping of secrets.
namespace zephrakon::platform {

// Fills `bytes` from getrandom; blocks only until the kernel's pool is first seeded.
void fill_random(std::span<std::byte> bytes);

// One uniformly random 32-bit number.
[[nodiscard]] std::uint32_t random_u32();

// Overwrites memory in a way the compiler can't remove.
void wipe(void* data, std::size_t size);

}  // namespace zephrakon::platform

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result/result.h"

// Protection of the certificate authority's private key for the current user: the key's 96-byte
// form is sealed with the user's master key (platform/seal), so a copy of the data folder opens
// nowhere else. Never prompts. Safe on any thread.
namespace zephrakon::service {

// The sealed blob that ca.key holds; on failure "sealing the CA key failed (<reason>)".
[[nodiscard]] base::Result<std::vector<std::uint8_t>> protect_ca_key(std::span<const std::uint8_t> plain);

// The plain bytes again; on failure (another user's blob, a damaged blob, another master key)
// "the CA key can't be opened by this user (<reason>)". The caller wipes the result after use.
[[nodiscard]] base::Result<std::vector<std::uint8_t>> unprotect_ca_key(std::span<const std::uint8_t> blob);

}  // namespace zephrakon::service

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result/result.h"

// The fixed values that the authority and its host certificates share.
namespace zephrakon::service::certificate_profile {

inline constexpr std::string_view CertificateLabel = "CERTIFICATE";
inline constexpr std::string_view PrivateKeyLabel = "PRIVATE KEY";
inline constexpr std::string_view Organization = "Zephrakon";
// Every certificate starts a day back, so a clock that is a little behind still accepts it.
inline constexpr std::int64_t BackdateSeconds = 86400;

// 16 random bytes whose first byte has its top bit cleared and its lowest bit set, so the serial
// is positive and always encodes in exactly 16 bytes.
[[nodiscard]] base::Result<std::vector<std::uint8_t>> random_serial();

// Creates the folder (and its parents) when missing and leaves it open to its owner only, since
// private keys live in it. On failure "can't create <folder>: <reason>".
[[nodiscard]] base::Result<void> make_private_folder(const std::filesystem::path& folder);

}  // namespace zephrakon::service::certificate_profile

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result/result.h"

// Sealing of small secrets for the current user, in place of a per-user protection service. The
// key is a 32-byte master key kept outside every data folder, at
// $XDG_DATA_HOME/zephrakon-user/seal.key (else $HOME/.local/share/zephrakon-user/seal.key), in a
// 0700 folder as a 0600 file, made once and never replaced. A sealed blob is the magic "ZSL1", the
// owner's uid (4 bytes, little-endian), a 24-byte nonce, then XChaCha20-Poly1305 of the plain bytes
// with the header and the description as associated data. A data folder copied to another account
// or computer can't be opened there. Safe on any thread; concurrent first uses make one key.
namespace zephrakon::platform {

// Where the master key lives; no value when neither XDG_DATA_HOME nor HOME is an absolute path.
[[nodiscard]] std::optional<std::filesystem::path> seal_key_path();

// The blob for `plain`, making the master key when there is none yet. Refused with the reason
// ("no folder for the sealing key (XDG_DATA_HOME or HOME)", "can't make <path>: <reason>", ...).
[[nodiscard]] base::Result<std::vector<std::uint8_t>> seal_bytes(std::span<const std::uint8_t> plain,
                                                                 std::string_view description);

// The plain bytes of a blob made by seal_bytes with the same description, for this user and this
// master key only. Refused with the reason: "it was sealed for another user", "it is damaged",
// "it is damaged or was sealed with another key", "the sealing key is missing", "the sealing key
// <path> is not private to this user", ...
[[nodiscard]] base::Result<std::vector<std::uint8_t>> unseal_bytes(std::span<const std::uint8_t> blob,
                                                                   std::string_view description);

}  // namespace zephrakon::platform

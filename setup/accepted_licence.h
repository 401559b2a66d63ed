#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

// The licence a setup shows, and the hash of the one the user last accepted, kept in
// $XDG_CONFIG_HOME (else ~/.config)/zephrakon/setup.json as {"accepted_licence": "<sha256>"} so
// that an update asks again only when the terms changed.
namespace zephrakon::setup {

// The licence text built into the library.
[[nodiscard]] std::span<const unsigned char> licence_bytes();

// Lower-case hex SHA-256 of the bytes.
[[nodiscard]] std::string licence_sha256_hex(std::span<const unsigned char> bytes);

// The settings file's path; none without HOME.
[[nodiscard]] std::optional<std::filesystem::path> setup_settings_path();

// The stored hash, or empty text when there is none (or the file isn't readable JSON).
[[nodiscard]] std::string read_accepted_licence();

// Stores the hash, keeping the file's other members. False when it can't be written.
[[nodiscard]] bool write_accepted_licence(const std::string& hash);

// Takes the hash out once the product is removed, so that installing it again asks anew: the file
// goes when nothing else is in it. False when it can't be changed.
[[nodiscard]] bool forget_accepted_licence();

}  // namespace zephrakon::setup

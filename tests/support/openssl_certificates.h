#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zephrakon::test {

// A self-signed P-256 certificate made by the openssl tool, in DER; `extensions` are -addext
// arguments such as "nameConstraints=critical,permitted;DNS:localhost". Empty when openssl fails.
[[nodiscard]] std::vector<std::uint8_t> openssl_self_signed(const std::filesystem::path& folder,
                                                            const std::string& common_name,
                                                            const std::vector<std::string>& extensions);

[[nodiscard]] std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path);
void write_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace zephrakon::test

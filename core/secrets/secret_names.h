#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Where secrets live and which names they may have.
namespace zephrakon::core {

// The data folder's "secrets" folder; nothing is created here.
[[nodiscard]] std::filesystem::path secrets_dir(const std::filesystem::path& data_folder);

// Longest secret name: each byte becomes two hex digits of a file name, which holds 255 at most.
inline constexpr std::size_t MaxSecretNameBytes = 127;

// True for 1 to MaxSecretNameBytes bytes of a-z, 0-9, '-', '.', '/' and '_' that neither begin
// with '/' nor contain "..".
[[nodiscard]] bool check_secret_name(std::string_view name);

// The file that holds a secret inside the secrets folder: the name's bytes as lower-case hex, so
// a '/' or '.' in a name never makes a path.
[[nodiscard]] std::string secret_file_name(std::string_view name);

}  // namespace zephrakon::core

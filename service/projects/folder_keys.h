#pragma once

#include <filesystem>
#include <string>

// How the registry compares folders: by a normal text form, element by element.
namespace zephrakon::core {

// The path lexically normal, as its bytes, without a trailing '/' (except for "/" itself). Linux file
// names are case-sensitive, so letter case is kept: two folders are the same exactly when their
// keys are equal.
[[nodiscard]] std::string path_key(const std::filesystem::path& path);

// True when `inner` is `outer` or lies below it: /web/shop is within /web, /webshop is not.
[[nodiscard]] bool path_within(const std::filesystem::path& inner, const std::filesystem::path& outer);

}  // namespace zephrakon::core

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// How the registry compares folders: by a normal text form, element by element.
namespace zephrakon::service {

// The path lexically normal, as its bytes, without a trailing '/' (except for "/" itself). Linux file
// names are case-sensitive, so letter case is kept: two folders are the same exactly when their
// keys are equal.
[[nodiscard]] std::string path_key(const std::filesystem::path& path);

// True when `inner` is `outer` or lies below it: /web/shop is within /web, /webshop is not.
[[nodiscard]] bool path_within(const std::filesystem::path& inner, const std::filesystem::path& outer);

// The refusal of `folder` as a folder that is served or holds projects when it is the data
// folder, holds it or lies inside it, as given or with links resolved: nginx would serve the
// secrets. `what` starts the text ("the www folder"); none when the two are apart.
[[nodiscard]] std::optional<std::string> data_folder_clash(const std::filesystem::path& folder,
                                                           const std::filesystem::path& data_folder,
                                                           std::string_view what);

}  // namespace zephrakon::service

#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/result/result.h"

// phpMyAdmin's one-click sign-on reaches the browser without its token on any command line (where
// every local user could read it in /proc): the window writes a page of the user's own (0600, in
// the user's runtime folder) that forwards to the sign-on address, and hands the browser only
// the page's file address.
namespace zephrakon::window {

// http(s)://phpmyadmin.localhost, then optionally ":" and a port of 1 to 65535, then the end or
// a "/" and the rest.
[[nodiscard]] bool is_phpmyadmin_address(std::string_view text);

// The page that forwards to `address`, as its file's text.
[[nodiscard]] std::string signon_page_text(std::string_view address);

// Writes the forwarding page into `folder` (made when missing), replacing the one written
// before; its path, or the refusal of the write.
[[nodiscard]] base::Result<std::filesystem::path> write_signon_page(const std::filesystem::path& folder,
                                                                    std::string_view address);

// Hands the browser the sign-on `address` through the page in `folder`: `open` gets "file://" and
// the page's path, never the address. Refused for an address is_phpmyadmin_address refuses
// (nothing is written or opened), a page that can't be written or an `open` that fails.
using AddressOpener = std::function<base::Result<void>(std::string_view address)>;
[[nodiscard]] base::Result<void> hand_over_signon(std::string_view address, const std::filesystem::path& folder,
                                                  const AddressOpener& open);

}  // namespace zephrakon::window

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The PHP page at the shared sites' address that lists the www folder's folders. The web front
// writes the text that expand_template makes; the page reads the folder and config.json itself
// each time it is opened. Pure functions.
namespace zephrakon::service {

// The page for this www folder, settings file, web server and HTTP port.
[[nodiscard]] std::string expand_template(const std::filesystem::path& www_folder,
                                          const std::filesystem::path& config_file, bool apache,
                                          std::uint16_t http_port);

// A PHP single-quoted literal that PHP reads back as exactly the text.
[[nodiscard]] std::string php_quote(std::string_view text);

}  // namespace zephrakon::service

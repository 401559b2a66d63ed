#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// An nginx runtime folder made from Debian's nginx, laid out as an installed runtime: the program
// (a link to /usr/sbin/nginx), conf/mime.types, conf/fastcgi_params and the marker file.
namespace zephrakon::test {

// Fills `folder` (created) and answers nginx's version text; empty when Debian's nginx is missing.
[[nodiscard]] std::string make_nginx_runtime(const std::filesystem::path& folder);

}  // namespace zephrakon::test

#pragma once

#include <filesystem>
#include <string>

// An Apache runtime folder made from Debian's apache2, laid out as the runtime feed packs it:
// Apache24/bin/httpd (a copy: the backend refuses a linked program), Apache24/modules (linked to
// Debian's modules folder) and Apache24/conf/mime.types, with its marker.
namespace zephrakon::test {

// Debian's Apache version (such as 2.4.72); empty when /usr/sbin/apache2 isn't there.
[[nodiscard]] std::string debian_apache_version();

// runtimes/apache/<version>; returns the install folder.
std::filesystem::path make_debian_apache_runtime(const std::filesystem::path& runtimes);

}  // namespace zephrakon::test

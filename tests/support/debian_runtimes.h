#pragma once

#include <filesystem>
#include <string>

// Runtime folders built from Debian's own programs, in the layout the runtime store installs
// (runtimes/<name>/<folder>/ with its marker), for tests that run real PHP, Node.js and Python.
namespace zephrakon::test {

// Writes the marker that makes `folder` count as an install of `name` `version`.
void write_runtime_marker(const std::filesystem::path& folder, const std::string& name, const std::string& version,
                          const std::string& variant = "");

// The version of Debian's php8.2 (such as 8.2.37), empty when it isn't installed.
[[nodiscard]] std::string debian_php_version();

// runtimes/php/<version>: php and php-cgi linked to /usr/bin/php8.2 and /usr/bin/php-cgi8.2, and
// ext/ linked to every .so of Debian's extension folder. Returns the install folder.
std::filesystem::path make_debian_php_runtime(const std::filesystem::path& runtimes);

// runtimes/node/<version>: node linked to /usr/bin/node and node_modules/npm to Debian's npm.
std::filesystem::path make_debian_node_runtime(const std::filesystem::path& runtimes, const std::string& version);

// runtimes/python/<version>: python linked to /usr/bin/python3.
std::filesystem::path make_debian_python_runtime(const std::filesystem::path& runtimes, const std::string& version);

// The folder of npm's own package on this system (holding bin/npm-cli.js), empty when none.
[[nodiscard]] std::filesystem::path debian_npm_folder();

}  // namespace zephrakon::test

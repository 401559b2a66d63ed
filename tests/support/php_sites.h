#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// Debian's WordPress and MediaWiki installed from the command line into a project's database, for
// the tests that need the tables and rows of real applications.
namespace zephrakon::test {

struct SiteDatabase {
    std::uint16_t port = 0;  // on 127.0.0.1
    std::string database;
    std::string user;
    std::string password;
};

// Why these sites and their database can't be had here ("Debian's wordpress isn't installed;
// scripts/setup installs it"), empty when they can.
[[nodiscard]] std::string missing_php_site_packages();

// Copies Debian's WordPress into `folder` (its own wp-config.php, which reads /etc, replaced by one
// for `database`), installs it with php for the address `site_url` and adds one published post per
// {title, content}. The failure with php's output, empty on success.
[[nodiscard]] std::string install_wordpress(const std::filesystem::path& folder, const SiteDatabase& database,
                                            const std::string& site_url,
                                            const std::vector<std::pair<std::string, std::string>>& posts);

// Installs Debian's MediaWiki into `database` with its command-line installer, its LocalSettings.php
// written into `folder`. The failure with the installer's output, empty on success.
[[nodiscard]] std::string install_mediawiki(const std::filesystem::path& folder, const SiteDatabase& database);

}  // namespace zephrakon::test

// Installs Debian's WordPress with a few posts into the database "wordpress" of a MariaDB on
// 127.0.0.1, for bench/mariadb's front-page rounds.
//   wordpress_site <folder> <port> <root password> <site address>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/php_sites.h"

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: wordpress_site <folder> <port> <root password> <site address>\n");
        return 2;
    }
    const std::string missing = zephrakon::test::missing_php_site_packages();
    if (!missing.empty()) {
        std::fprintf(stderr, "wordpress_site: %s\n", missing.c_str());
        return 1;
    }
    zephrakon::test::SiteDatabase database;
    database.port = static_cast<std::uint16_t>(std::strtoul(argv[2], nullptr, 10));
    database.database = "wordpress";
    database.user = "root";
    database.password = argv[3];
    // A front page like a small blog's: ten posts of a few paragraphs each.
    std::vector<std::pair<std::string, std::string>> posts;
    for (int number = 1; number <= 10; ++number) {
        std::string content;
        for (int paragraph = 0; paragraph < 4; ++paragraph)
            content += "<p>Notes from the field, entry " + std::to_string(number) +
                ": the zebras crossed the river at dawn and grazed until the heat came.</p>";
        posts.emplace_back("Field notes " + std::to_string(number), content);
    }
    const std::string failure = zephrakon::test::install_wordpress(argv[1], database, argv[4], posts);
    if (!failure.empty()) {
        std::fprintf(stderr, "wordpress_site: %s\n", failure.c_str());
        return 1;
    }
    return 0;
}

// A WordPress site served by the real zephrakond, nginx, a php-cgi pool and the series' MariaDB,
// with posts that hold apostrophes and line breaks, is backed up with zeph backup, damaged,
// restored with zeph restore and copied with zeph add --from-backup.
#include <chrono>

#include <gtest/gtest.h>

#include "tests/cli/backup_e2e_fixture.h"
#include "tests/support/debian_mariadb.h"
#include "tests/support/php_sites.h"
#include "tests/support/shell_command.h"
#include "tests/support/wait_until.h"

namespace zephrakon::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;

// The posts as the site's REST interface lists them, which answers at any address of the site.
const std::string PostsPath = "/?rest_route=/wp/v2/posts";

class BackupWordPressTest : public BackupE2eTest {
protected:
    void SetUp() override
    {
        const std::string missing = missing_php_site_packages();
        if (!missing.empty())
            FAIL() << missing;
        BackupE2eTest::SetUp();
    }

    // A page of the project's site over http, headers first.
    std::string site_page(const std::string& name, const std::string& path)
    {
        const std::string host = name + ".localhost:" + std::to_string(http_port);
        return run_shell_command("curl -sS -i --max-time 60 --resolve " + host + ":127.0.0.1 " +
                                 shell_quote("http://" + host + path) + " 2>&1")
            .output;
    }
};

TEST_F(BackupWordPressTest, ASiteWithApostrophesAndLineBreaksIsBackedUpRestoredAndCopied)
{
    const std::string address = "http://shop.localhost:" + std::to_string(http_port);
    ASSERT_EQ(install_wordpress(home / "sites/shop", {port, "shop", "shop", password}, address,
                                {{"It's a start", "it's\nfine"}, {"Second thoughts", "one\n\ntwo 'quoted' c:\\temp"}}),
              "");
    const std::string posts =
        "SELECT post_content FROM wp_posts WHERE post_title IN ('It''s a start', 'Second thoughts') "
        "ORDER BY ID";
    const std::string written = query("shop", posts);
    ASSERT_EQ(written, "it's\\nfine\none\\n\\ntwo 'quoted' c:\\\\temp\n");
    std::string page;
    ASSERT_TRUE(wait_until(
        [&] { return (page = site_page("shop", PostsPath)).find("Second thoughts") != std::string::npos; }, 120s))
        << page;

    const fs::path zip = home / "saved/blog.zip";
    const ZephRun backed_up = zeph("backup shop --to " + zip.string());
    ASSERT_EQ(backed_up.code, 0u) << backed_up.out << backed_up.err;

    ASSERT_EQ(query("shop", "DELETE FROM wp_posts; DROP TABLE wp_options"), "");
    home.write("sites/shop/index.php", "<?php echo 'broken';");
    const ZephRun restored = zeph("restore shop " + zip.string() + " --yes --no-install");
    ASSERT_EQ(restored.code, 0u) << restored.out << restored.err;
    EXPECT_NE(restored.out.find("shop is restored from the backup."), std::string::npos) << restored.out;
    // Nothing of the load is left to warn about: no routine, no setting of the dump failed.
    EXPECT_EQ((restored.out + restored.err).find("arning"), std::string::npos) << restored.out << restored.err;
    EXPECT_EQ(query("shop", posts), written);
    ASSERT_TRUE(wait_until(
        [&] { return (page = site_page("shop", PostsPath)).find("Second thoughts") != std::string::npos; }, 120s))
        << page;
    EXPECT_NE(page.find("It&#8217;s a start"), std::string::npos) << page;

    const ZephRun copied = zeph("add --from-backup " + zip.string() + " --no-install");
    ASSERT_EQ(copied.code, 0u) << copied.out << copied.err;
    EXPECT_NE(copied.out.find("Added shop-copy from the backup."), std::string::npos) << copied.out;
    EXPECT_EQ((copied.out + copied.err).find("arning"), std::string::npos) << copied.out << copied.err;
    const json login = call("databases.login", {{"name", "shop-copy"}});
    ASSERT_TRUE(login.contains("result")) << login;
    EXPECT_EQ(mariadb_query(port, "shop_copy", login["result"]["password"], "USE shop_copy; " + posts).out, written);
    EXPECT_NE(read_text(home / "sites/shop-copy/wp-config.php").find("'shop_copy'"), std::string::npos);
    // The copy runs on its own database: its login page shows the site's name from there.
    ASSERT_TRUE(wait_until(
        [&] { return (page = site_page("shop-copy", "/wp-login.php")).find("Zebra Notes") != std::string::npos; },
        120s))
        << page;
    EXPECT_EQ(page.find("Error establishing a database connection"), std::string::npos) << page;
}

}  // namespace
}  // namespace zephrakon::test

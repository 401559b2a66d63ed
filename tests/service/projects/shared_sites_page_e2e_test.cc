/*
 * Writes the generated list page to disk, runs it through the real php-cgi and searches the HTML
 * for links, notes and headers. The page is expanded once with the www folder, the config path and
 * the http port; the host and the scheme come from each request, and the folder is read again at
 * each run.
 */
#include "service/projects/shared_sites_page.h"

#include <gtest/gtest.h>

#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "tests/support/missing_package.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

using test::TempFolder;

// Runs the page once through Debian's php-cgi, as the shared sites' pool would.
std::string render(const std::filesystem::path& page, const std::string& host, bool https)
{
    // env -i keeps the caller's environment out, and -n keeps php.ini out, so the result doesn't
    // depend on the machine. php-cgi by default refuses to run a script without REDIRECT_STATUS.
    // Errors go into the same output, so a failed check can show them.
    const std::string command = "cd / && env -i PHP_INI_SCAN_DIR= REDIRECT_STATUS=200 REQUEST_METHOD=GET"
                                " SCRIPT_FILENAME=" +
        test::shell_quote(path_to_utf8(page)) + " HTTP_HOST=" + test::shell_quote(host) + (https ? " HTTPS=on" : "") +
        " /usr/bin/php-cgi -n 2>&1";
    const test::CommandResult result = test::run_shell_command(command);
    EXPECT_EQ(result.exit_code, 0) << result.output;
    return result.output;
}

TEST(SharedSitesPageE2eTest, ListsTheFoldersWithTheirLinksAndNotes)
{
    // FAIL leaves the test at once, so a machine without php-cgi gets a failure that names the
    // package, not a silent skip.
    if (!std::filesystem::exists("/usr/bin/php-cgi"))
        FAIL() << test::missing_package("php8.2-cgi");
    TempFolder folder;
    folder.write("www/it's/My Site/index.php", "");
    folder.write("www/it's/api/index.html", "");
    folder.write("www/it's/shop/index.php", "");
    folder.write("www/it's/tool/package.json", "{}");
    folder.write("www/it's/.git/config", "");
    // The 7 is no project object; the page has to get past it and still find api.
    const auto config = folder.write("config.json", R"({"projects": [{"name": "api", "path": "/p/api"}, 7]})");
    const auto page_file = folder / "page.php";
    auto written = write_text_file(page_file, expand_template(folder / "www/it's", config, false, 8080));
    ASSERT_TRUE(written) << written.error();

    const std::string over_https = render(page_file, "localhost:8443", true);
    EXPECT_NE(over_https.find("Content-Type: text/html; charset=utf-8"), std::string::npos) << over_https;
    EXPECT_NE(over_https.find("Cache-Control: no-store"), std::string::npos);
    // The apostrophe in the folder's name comes out as an HTML entity.
    EXPECT_NE(over_https.find("/www/it&#039;s · PHP "), std::string::npos) << over_https;
    EXPECT_NE(over_https.find("href=\"https://localhost:8443/My%20Site/\""), std::string::npos) << over_https;
    // A name with a space can't be a host name, so My Site has just the link by path.
    EXPECT_EQ(over_https.find("My Site.localhost"), std::string::npos);
    EXPECT_NE(over_https.find("api.localhost is the project api"), std::string::npos);
    // The link by host name stays on http and port 8080 even when the page was opened over https;
    // the links by path follow the request.
    EXPECT_NE(over_https.find("href=\"http://shop.localhost:8080/\""), std::string::npos) << over_https;
    EXPECT_NE(over_https.find("Node.js app: make it a project in Zephrakon"), std::string::npos);
    EXPECT_EQ(over_https.find(".git"), std::string::npos);
    EXPECT_NE(over_https.find(" · nginx · served by Zephrakon"), std::string::npos);

    const std::string over_http = render(page_file, "localhost:8080", false);
    EXPECT_NE(over_http.find("href=\"http://localhost:8080/shop/\""), std::string::npos) << over_http;
    EXPECT_NE(over_http.find("href=\"http://shop.localhost:8080/\""), std::string::npos);

    // The page file isn't written again, so the new text shows that the folder is read when the
    // page is opened.
    std::filesystem::remove_all(folder / "www/it's");
    std::filesystem::create_directories(folder / "www/it's");
    EXPECT_NE(render(page_file, "localhost", false).find("The www folder is empty."), std::string::npos);
}

}  // namespace
}  // namespace zephrakon::service

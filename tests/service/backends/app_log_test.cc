// The app's log tail as start failures and the 502 page quote it, and the 502 page itself: its
// length in bytes, its headers, and every text in it escaped, since the tail is the app's own output.
#include "service/backends/app_log.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace zephrakon::service {
namespace {

using test::TempFolder;

// Checks three functions by what they return or leave on disk. The tail and append tests each work
// in a temporary folder of their own, while the page test passes its text in directly and reads no
// log.
TEST(AppLogTest, TheTailIsTheLast1500BytesWithoutTrailingBlankLines)
{
    TempFolder folder;
    const struct {
        const char* name;
        std::string content;
        // Blank lines go before the cut: the fourth row is 1507 bytes, and cutting first would
        // leave only 1494 letters. The three dots come on top of the 1500 bytes.
        std::string tail;
    } rows[] = {
        {"exactly 1500 bytes is quoted whole", std::string(1500, 'a'), std::string(1500, 'a')},
        {"1501 bytes: the last 1500 after ...", "b" + std::string(1500, 'a'), "..." + std::string(1500, 'a')},
        {"trailing blank lines are left out", "ready\n\r\n  \n", "ready"},
        {"trailing blank lines don't take the place of text", "b" + std::string(1500, 'a') + "\n  \n\t\n",
         "..." + std::string(1500, 'a')},
        {"an empty log", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row reuses one file, so its tail is right only if the write replaces the previous
        // content.
        const std::filesystem::path log = folder.write("app.log", row.content);
        EXPECT_EQ(app_log_tail(log), row.tail);
    }
    // A log that doesn't exist reads the same as an empty one.
    EXPECT_EQ(app_log_tail(folder / "missing.log"), "");
}

TEST(AppLogTest, LinesAreAppendedAndAMissingFolderIsSkipped)
{
    TempFolder folder;
    append_log_line(folder / "app.log", "--- Zephrakon: npm install");
    append_log_line(folder / "app.log", "added 1 package");
    EXPECT_EQ(test::read_text(folder / "app.log"), "--- Zephrakon: npm install\nadded 1 package\n");
    append_log_line(folder / "no" / "such" / "app.log", "lost");
    // Checking the upper folder catches the creation of either level.
    EXPECT_FALSE(std::filesystem::exists(folder / "no"));
}

TEST(AppLogTest, TheBadGatewayPageEscapesTheAppsOutput)
{
    const std::string page = bad_gateway_page(
        "shop", "npm run dev ended (exit 1):\n<script>alert('x')</script> & \"more\"", "/web/apps/shop.log");
    const std::size_t split = page.find("\r\n\r\n");
    ASSERT_NE(split, std::string::npos);
    // The 4 keeps the blank line in the head, so the body's size is exactly what Content-Length
    // must state, counted after escaping.
    const std::string head = page.substr(0, split + 4);
    const std::string body = page.substr(split + 4);
    EXPECT_EQ(head,
              "HTTP/1.1 502 Bad Gateway\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n"
              "X-Content-Type-Options: nosniff\r\nContent-Security-Policy: default-src 'none'\r\nConnection: close\r\n"
              "Content-Length: " +
                  std::to_string(body.size()) + "\r\n\r\n");
    // An ampersand escaped after the other characters would turn &lt; into &amp;lt; and fail here.
    EXPECT_NE(body.find("<pre>Zephrakon: shop&#39;s server isn&#39;t running.\n\nnpm run dev ended (exit 1):\n"
                        "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;more&quot;\n\n"
                        "The full log: /web/apps/shop.log\n</pre>"),
              std::string::npos)
        << body;
    // Catches a raw copy elsewhere in the page, which the match above would miss.
    EXPECT_EQ(body.find("<script>"), std::string::npos);
}

}  // namespace
}  // namespace zephrakon::service

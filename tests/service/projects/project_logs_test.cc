/*
 * Checks how a site's log is read: parse_log_line takes one line apart into time, status,
 * duration, method and uri, and read_log_lines goes through the end of a file and returns the
 * latest requests, oldest first. Neither reports an error: a bad line yields false or is passed
 * over, and a missing file yields an empty list.
 */
#include "service/projects/project_logs.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace zephrakon::service {
namespace {

TEST(ParseLogLine, AcceptsTheWebFrontsFormOnly)
{
    // 301 bytes with the slash, one over the 300 that are kept. A longer uri is cut to 297 bytes
    // and three dots, so the result is again 300.
    const std::string long_uri = "/" + std::string(300, 'a');
    // Times go from seconds to whole milliseconds: 12.5 becomes 12500 and 12.05 becomes 12050, so
    // the number of decimals matters as well as their digits. Rows that don't parse leave expected
    // empty, and it isn't compared.
    const struct {
        const char* name;
        std::string line;
        bool parses;
        SiteLogEntry expected;
    } rows[] = {
        {"plain", "1700000000.123 200 0.005 GET /index.php", true, {1700000000123, 200, 5, "GET", "/index.php"}},
        {"one decimal is tenths", "12.5 404 1 POST /a", true, {12500, 404, 1000, "POST", "/a"}},
        {"two decimals are hundredths", "12.05 301 0.05 HEAD /", true, {12050, 301, 50, "HEAD", "/"}},
        {"blanks inside the uri", "1 200 0 GET /a b  c", true, {1000, 200, 0, "GET", "/a b  c"}},
        {"carriage return dropped", "1 200 0 GET /x\r", true, {1000, 200, 0, "GET", "/x"}},
        {"minus zero is zero", "-0 100 -0 M-_ /", true, {0, 100, 0, "M-_", "/"}},
        {"uri of 301 bytes is cut",
         "1 200 0 GET " + long_uri,
         true,
         {1000, 200, 0, "GET", long_uri.substr(0, 297) + "..."}},
        {"uri of 300 bytes is whole",
         "1 200 0 GET " + long_uri.substr(0, 300),
         true,
         {1000, 200, 0, "GET", long_uri.substr(0, 300)}},
        {"largest time", "1099511627776 200 0 GET /", true, {1099511627776000, 200, 0, "GET", "/"}},
        {"time past 2^40 seconds", "1099511627777 200 0 GET /", false, {}},
        {"status 99", "1 99 0 GET /", false, {}},
        {"status 1000", "1 1000 0 GET /", false, {}},
        {"lower-case method", "1 200 0 get /", false, {}},
        {"method of 17 characters", "1 200 0 ABCDEFGHIJKLMNOPQ /", false, {}},
        {"four decimals", "1.1234 200 0 GET /", false, {}},
        {"bare dot", "1. 200 0 GET /", false, {}},
        {"plus sign", "+1 200 0 GET /", false, {}},
        {"exponent", "1e3 200 0 GET /", false, {}},
        {"no uri", "1 200 0 GET", false, {}},
        {"empty uri", "1 200 0 GET ", false, {}},
        {"control byte in uri", "1 200 0 GET /a\tb", false, {}},
        {"non-ASCII uri", "1 200 0 GET /\xc3\xa9", false, {}},
        {"double blank", "1  200 0 GET /", false, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SiteLogEntry entry;
        ASSERT_EQ(parse_log_line(row.line, entry), row.parses);
        if (row.parses) {
            EXPECT_EQ(entry, row.expected);
        }
    }
}

// The index serves as time and uri, so a result shows which line it came from.
std::string request_line(int index)
{
    return std::to_string(index) + " 200 0 GET /" + std::to_string(index) + "\n";
}

TEST(ReadLogLines, KeepsTheLatestCompleteRequests)
{
    test::TempFolder temp;
    EXPECT_TRUE(read_log_lines(temp / "missing.log", 50).empty());
    EXPECT_TRUE(read_log_lines(temp.write("empty.log", ""), 50).empty());

    std::string text;
    for (int index = 1; index <= 300; ++index)
        text += request_line(index);
    // The garbage line is complete but no request, and the last one has no newline, as when it is
    // still being written; both must be left out.
    text += "garbage line\n301 200 0 GET /unfinished";
    const auto log = temp.write("site.log", text);

    // Asking for 500 gives 200 at most, here the requests 101 to 300.
    const auto capped = read_log_lines(log, 500);
    ASSERT_EQ(capped.size(), 200u);
    EXPECT_EQ(capped.front().uri, "/101");
    EXPECT_EQ(capped.back().uri, "/300");
    // The garbage line after request 300 doesn't use up one of the three places.
    const auto three = read_log_lines(log, 3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0].uri, "/298");
    EXPECT_TRUE(read_log_lines(log, 0).empty());
}

TEST(ReadLogLines, ReadsOnlyTheLast64KiB)
{
    test::TempFolder temp;
    // A first line that fills the file up to the given size, then one request.
    const auto log_of_size = [&](std::size_t size) {
        const std::string last = "2 200 0 GET /last\n";
        // The 14 is the 13 characters of "1 200 0 GET /" and the newline; last takes 18, so size
        // 65537 needs 65505 x's.
        const std::string first = "1 200 0 GET /" + std::string(size - last.size() - 14, 'x') + "\n";
        return temp.write("size-" + std::to_string(size) + ".log", first + last);
    };
    // One byte over 64 KiB still gives both lines, the first one from its first character on. With
    // one byte more the start of that line is out of reach, and it is left out instead of being
    // shown in part.
    const auto whole = read_log_lines(log_of_size(65537), 10);
    ASSERT_EQ(whole.size(), 2u);
    EXPECT_EQ(whole[0].t, 1000);
    const auto tail = read_log_lines(log_of_size(65538), 10);
    ASSERT_EQ(tail.size(), 1u);
    EXPECT_EQ(tail[0].uri, "/last");
}

}  // namespace
}  // namespace zephrakon::service

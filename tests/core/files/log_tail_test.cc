// The end of a log as messages quote it: read from the end whatever the log's size, cut at a line
// start when asked, trailing line ends dropped before the quoted bytes are counted.
#include "core/files/log_tail.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

// A log well past every limit a caller reads with, whose reason is only in its last lines.
std::string five_mebibyte_log(std::string_view last_lines)
{
    std::string log;
    const std::string line = "2026-12-27 19:00:00 [Note] still running, nothing to report here\n";
    while (log.size() < 5 * 1024 * 1024)
        log += line;
    return log + std::string(last_lines);
}

TEST(LogTailTest, TheLastBytesWhateverTheLogsSize)
{
    struct Row {
        const char* name;
        std::string content;
        std::size_t limit;
        TailStart start;
        std::string text;
        bool cut;
    };
    const Row rows[] = {
        {"a short log whole", "one\ntwo\n", 100, TailStart::any_byte, "one\ntwo\n", false},
        {"exactly the limit", "0123456789", 10, TailStart::any_byte, "0123456789", false},
        {"one byte past the limit", "x0123456789", 10, TailStart::any_byte, "0123456789", true},
        {"an empty log", "", 10, TailStart::any_byte, "", false},
        {"cut inside a line", "first line\nsecond\n", 10, TailStart::any_byte, "ne\nsecond\n", true},
        {"cut at the next line start", "first line\nsecond\n", 10, TailStart::line_start, "second\n", true},
        {"a whole log keeps its first line", "first\nsecond\n", 100, TailStart::line_start, "first\nsecond\n", false},
        {"a window without a line end", "x" + std::string(20, 'a'), 10, TailStart::line_start, "", true},
        {"a window that opens at a line start", "first\nsecond\n", 7, TailStart::line_start, "second\n", true},
        {"one byte past the limit, cut at a line start", "xfirst\n", 6, TailStart::line_start, "", true},
        {"5 MiB, the last lines", five_mebibyte_log("[ERROR] bind() to 127.0.0.1:8080 failed\n"), 40,
         TailStart::line_start, "[ERROR] bind() to 127.0.0.1:8080 failed\n", true},
    };
    test::TempFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<LogTail> tail = read_log_tail(folder.write("log", row.content), row.limit, row.start);
        ASSERT_TRUE(tail.has_value());
        EXPECT_EQ(tail->text, row.text);
        EXPECT_EQ(tail->cut, row.cut);
    }
    EXPECT_FALSE(read_log_tail(folder / "missing.log", 10).has_value());
    EXPECT_FALSE(read_log_tail(folder.path(), 10).has_value());
}

TEST(LogTailTest, TheQuotedTailDropsTrailingLineEndsFirst)
{
    struct Row {
        const char* name;
        std::string content;
        std::size_t limit;
        std::string quoted;
    };
    const Row rows[] = {
        {"line ends dropped", "failed\r\n\n", 10, "failed"},
        {"exactly the limit", "0123456789\n", 10, "0123456789"},
        {"past the limit", "x0123456789\n", 10, "...0123456789"},
        {"line ends don't take the place of text", "x0123456789" + std::string(200, '\n'), 10, "...0123456789"},
        {"only line ends", "\n\r\n", 10, ""},
        {"5 MiB, the reason", five_mebibyte_log("[ERROR] Can't start server: Bind on TCP/IP port\n"), 27,
         "...server: Bind on TCP/IP port"},
    };
    test::TempFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(quoted_log_tail(folder.write("log", row.content), row.limit), row.quoted);
    }
    EXPECT_EQ(quoted_log_tail(folder / "missing.log", 10), "");
}

}  // namespace
}  // namespace zephrakon::core

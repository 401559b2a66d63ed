// The parts of nginx control that need no running nginx: log tails, the missing program and the
// pid file of a leftover nginx.
#include "service/web/nginx_control.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

TEST(NginxControlTest, LogTails)
{
    struct Row {
        const char* name;
        std::string content;
        std::string expected;
    };
    // A tail holds at most 2000 bytes, counted after the trailing line ends are dropped, and "..."
    // goes in front when earlier bytes were cut. In the last row 1962 letters, one line break and
    // the 37 bytes of the error line make up exactly those 2000.
    const Row rows[] = {
        {"line ends removed", "failed\r\n\n", "failed"},
        {"exactly 2000 bytes", std::string(2000, 'a') + "\n", std::string(2000, 'a')},
        {"2001 bytes", "b" + std::string(2000, 'a'), "..." + std::string(2000, 'a')},
        {"a 5 MiB log: its last lines", std::string(5 * 1024 * 1024, 'a') + "\n[emerg] bind() to 127.0.0.1:80 failed\n",
         "..." + std::string(1962, 'a') + "\n[emerg] bind() to 127.0.0.1:80 failed"},
    };
    test::TempFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(nginx_log_tail(folder.write("log", row.content)), row.expected);
    }
    // A log that doesn't exist reads as empty text, the same as a log with nothing in it.
    EXPECT_EQ(nginx_log_tail(folder / "missing.log"), "");
}

TEST(NginxControlTest, WithoutAProgramNothingRuns)
{
    test::TempFolder folder;
    const NginxPlace place{folder / "web", folder / "nginx"};
    const base::Result<void> tested = test_nginx_config(place, "nginx.next.conf");
    ASSERT_FALSE(tested);
    EXPECT_EQ(tested.error(), "nginx is missing from " + (folder / "nginx").string());
    // A folder that bears the program's name must not pass for the program, so being there isn't
    // enough and a start still fails.
    std::filesystem::create_directories(folder / "nginx" / "nginx");
    EXPECT_FALSE(nginx_program(folder / "nginx"));
    EXPECT_FALSE(start_nginx(place));
}

TEST(NginxControlTest, ALeftoverPidFileIsDeletedWithoutTouchingOtherPrograms)
{
    test::TempFolder folder;
    const NginxPlace place{folder.path(), folder / "nginx"};
    // None of these names a leftover nginx: no number at all, 0, which kill() takes as the
    // caller's own process group, 1, which is the init process, and a number too large for a
    // 32-bit process id.
    for (const char* content : {"letters\n", "0\n", "1\n", "99999999999999\n"}) {
        SCOPED_TRACE(content);
        folder.write("nginx.pid", content);
        stop_nginx(place);
        EXPECT_FALSE(std::filesystem::exists(folder / "nginx.pid"));
    }
}

}  // namespace
}  // namespace zephrakon::service

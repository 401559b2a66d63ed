/*
 * Turns a reply's env pairs into name=value lines ending in CR LF, dropping pairs whose value
 * isn't text.
 */
#include "window/projects/env_lines.h"

#include <gtest/gtest.h>

namespace zephrakon::window {
namespace {

using nlohmann::json;

TEST(ReplyRecords, EnvLines)
{
    // The one-item entry keeps nlohmann from reading the pairs as an object, so env is a list.
    json result = {{"env", {{"DB_HOST", "127.0.0.1"}, {"ONE"}, {"DB_PORT", 3306}, {"DB_USER", "u"}}}};
    EXPECT_EQ(read_env_lines(result), "DB_HOST=127.0.0.1\r\nDB_USER=u\r\n");
    EXPECT_EQ(read_env_lines({{"env", "x"}}), "");
}

}  // namespace
}  // namespace zephrakon::window

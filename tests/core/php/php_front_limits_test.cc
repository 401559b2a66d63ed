// The web front's limits for a PHP site from its composed php.ini values: which layer's value
// wins, how sizes read, and the floor and margins the front keeps.
#include "core/php/php_front_limits.h"

#include <gtest/gtest.h>

namespace zephrakon::core {
namespace {

TEST(PhpFrontLimits, TheValueInForceDecidesTheTimeAndTheBodySize)
{
    // body_bytes follows the larger of post_max_size and upload_max_filesize: the project's 1536M
    // for uploads over the default 512M for posts gives 1536M. PHP takes 0 as no limit, so
    // post_max_size 0 gives 0 here, while an unlimited time becomes 86400 seconds.
    const struct {
        const char* name;
        std::map<std::string, std::string> series;
        std::string custom;
        std::map<std::string, std::string> project;
        // A raised time gets 60 seconds on top, 600 giving 660 and 1200 giving 1260, which lets
        // PHP reach its own limit before the front gives up. The default 300 and a lowered 20 both
        // give 300.
        std::int64_t read_seconds;
        std::uint64_t body_bytes;
    } rows[] = {
        {"the defaults", {}, "", {}, 300, 512ULL << 20},
        {"raised for the series", {{"max_execution_time", "600"}, {"post_max_size", "1G"}}, "", {}, 660, 1ULL << 30},
        {"custom.ini's last line over the series",
         {{"max_execution_time", "600"}},
         "; max_execution_time = 5000\nmax_execution_time = 900\nmax_execution_time=1200\n",
         {},
         1260,
         512ULL << 20},
        {"the project's over custom.ini",
         {},
         "upload_max_filesize = \"2g\"\n",
         {{"upload_max_filesize", "1536M"}},
         300,
         1536ULL << 20},
        {"lowered: the front keeps its floor, PHP answers with its own message",
         {{"max_execution_time", "20"}, {"post_max_size", "20M"}, {"upload_max_filesize", "10M"}},
         "",
         {},
         300,
         512ULL << 20},
        {"no limits", {{"max_execution_time", "0"}, {"post_max_size", "0"}}, "", {}, 86'400, 0},
        {"a value that isn't a number keeps the default", {{"max_execution_time", "soon"}}, "", {}, 300, 512ULL << 20},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PhpIniSettings settings;
        settings.series_ini = row.series;
        settings.custom_ini = row.custom;
        settings.project_ini = row.project;
        const PhpFrontLimits limits = php_front_limits(settings);
        EXPECT_EQ(limits.read_seconds, row.read_seconds);
        EXPECT_EQ(limits.body_bytes, row.body_bytes);
    }
    // A bare number is bytes and k is 1024, so 64k is 65536. A unit without digits and a negative
    // number give no value, which is not the same as 0.
    EXPECT_EQ(php_size_bytes("8388608"), 8388608U);
    EXPECT_EQ(php_size_bytes("64k"), 65536U);
    EXPECT_EQ(php_size_bytes("M"), std::nullopt);
    EXPECT_EQ(php_size_bytes("-1"), std::nullopt);
}

}  // namespace
}  // namespace zephrakon::core

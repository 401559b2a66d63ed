/*
 * Checks that a reply's flat list of installed runtimes is grouped by name, with the versions
 * newest first.
 */
#include "window/projects/runtime_info.h"

#include <gtest/gtest.h>

namespace zephrakon::window {
namespace {

using nlohmann::json;

TEST(ReplyRecords, InstalledRuntimesNewestFirst)
{
    json result = {{"installed",
                    {{{"name", "php"}, {"version", "8.2.10"}},
                     {{"name", "php"}, {"version", "8.10.1"}},
                     {{"name", "php"}, {"version", "8.3.0"}},
                     {{"name", "nginx"}, {"version", "1.22"}},
                     {{"name", ""}, {"version", "1"}},
                     {{"name", "node"}}}}};
    auto runtimes = read_installed_runtimes(result);
    // 8.10.1 comes before 8.3.0 because 10 beats 3 as a number. The unnamed entry and node, which
    // has no version, leave no key.
    EXPECT_EQ(runtimes, (RuntimeInfo{{"nginx", {"1.22"}}, {"php", {"8.10.1", "8.3.0", "8.2.10"}}}));
}

}  // namespace
}  // namespace zephrakon::window

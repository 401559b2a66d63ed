/*
 * Checks that get_env_utf8() tells an unset variable from an empty one, keeps valid UTF-8 and
 * replaces a byte that isn't.
 */
#include "core/system/environment_variable.h"

#include <gtest/gtest.h>

#include "tests/support/environment_guard.h"

namespace zephrakon::core {
namespace {

TEST(GetEnvUtf8, UnsetEmptyAndIllFormed)
{
    test::EnvironmentGuard environment;
    environment.unset("ZEPHRAKON_TEST_VALUE");
    EXPECT_EQ(get_env_utf8("ZEPHRAKON_TEST_VALUE"), std::nullopt);
    environment.set("ZEPHRAKON_TEST_VALUE", "");
    EXPECT_EQ(get_env_utf8("ZEPHRAKON_TEST_VALUE"), std::optional<std::string>(""));
    environment.set("ZEPHRAKON_TEST_VALUE", "caf\xc3\xa9");
    EXPECT_EQ(get_env_utf8("ZEPHRAKON_TEST_VALUE"), "caf\xc3\xa9");
    // The literal is split because a hex escape takes in every hex digit after it, and "b" is one.
    // The byte ff never occurs in UTF-8, so it comes back as U+FFFD (ef bf bd) with both
    // neighbours kept.
    environment.set("ZEPHRAKON_TEST_VALUE",
                    "a\xff"
                    "b");
    EXPECT_EQ(get_env_utf8("ZEPHRAKON_TEST_VALUE"),
              "a\xef\xbf\xbd"
              "b");
}

}  // namespace
}  // namespace zephrakon::core

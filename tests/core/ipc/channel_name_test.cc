#include "core/ipc/channel_name.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/environment_guard.h"

namespace zephrakon::core::ipc {
namespace {

TEST(InstanceName, FollowsZephrakonInstance)
{
    struct Row {
        const char* name;
        std::optional<std::string> value;
        std::string expected;
    };
    const Row rows[] = {
        {"unset", std::nullopt, "zephrakond"},
        {"empty", "", "zephrakond"},
        {"plain", "dev", "zephrakond-dev"},
        {"digits and hyphens", "a-1-b", "zephrakond-a-1-b"},
        {"upper case", "Dev", "zephrakond"},
        {"space", "my dev", "zephrakond"},
        {"underscore", "my_dev", "zephrakond"},
        {"37 characters fit", std::string(37, 'x'), "zephrakond-" + std::string(37, 'x')},
        {"38 characters are too many", std::string(38, 'x'), "zephrakond"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::EnvironmentGuard environment;
        if (row.value)
            environment.set("ZEPHRAKON_INSTANCE", *row.value);
        else
            environment.unset("ZEPHRAKON_INSTANCE");
        EXPECT_EQ(instance_name(), row.expected);
    }
}

TEST(InstanceName, ValidNames)
{
    EXPECT_TRUE(is_valid_instance_name("zephrakond"));
    EXPECT_TRUE(is_valid_instance_name("a"));
    EXPECT_TRUE(is_valid_instance_name(std::string(48, 'z')));
    EXPECT_FALSE(is_valid_instance_name(std::string(49, 'z')));
    EXPECT_FALSE(is_valid_instance_name(""));
    EXPECT_FALSE(is_valid_instance_name("a.b"));
    EXPECT_FALSE(is_valid_instance_name("a/b"));
}

TEST(ChannelSocketName, CarriesTheUserAndTheInstance)
{
    EXPECT_EQ(channel_socket_name("zephrakond-dev"), "zephrakon-" + std::to_string(::geteuid()) + "-zephrakond-dev");
}

}  // namespace
}  // namespace zephrakon::core::ipc

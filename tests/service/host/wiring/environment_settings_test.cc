/*
 * Feeds tables of texts to the readers of the ZEPHRAKON_ variables and checks the numbers that
 * come out. The first two tests call the parsers directly; the others set real environment
 * variables and go through environment_settings or update_service_options, so the variables must
 * be in place before the call. The common rule is lenient: leading space and trailing text are
 * accepted around a number, and a text without a usable number gives the default or, for the web
 * ports, nothing.
 */
#include "service/host/wiring/environment_settings.h"

#include <gtest/gtest.h>

#include "service/host/wiring/runtime_start_up.h"
#include "tests/support/environment_guard.h"

namespace zephrakon::service {
using namespace core;

namespace {

// A single port is the http one, and https lies 363 above it: 80 gives 443 and 8080 gives 8443. So
// 65172 is the highest that works, reaching 65535, while 65500 would need 65863 and is refused.
// With a comma both ports must be valid: "80," doesn't fall back to the single form.
TEST(EnvironmentSettings, WebPorts)
{
    struct Row {
        const char* text;
        std::optional<std::pair<int, int>> expected;
    };
    const Row rows[] = {
        {"8080", std::pair(8080, 8443)},
        {"80", std::pair(80, 443)},
        {"8080,9443", std::pair(8080, 9443)},
        {" 8080", std::pair(8080, 8443)},
        {"8080x", std::pair(8080, 8443)},
        {"65172", std::pair(65172, 65535)},
        {"65500", std::nullopt},
        {"0,443", std::nullopt},
        {"80,70000", std::nullopt},
        {"80,", std::nullopt},
        {"abc", std::nullopt},
        {"-80", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        auto ports = parse_web_ports(row.text);
        // The assert leaves the test on a mismatch, so inside the if below row.expected surely
        // holds a value.
        ASSERT_EQ(ports.has_value(), row.expected.has_value());
        if (ports) {
            EXPECT_EQ(ports->http, row.expected->first);
            EXPECT_EQ(ports->https, row.expected->second);
        }
    }
}

// One text goes through three parsers with different limits. Workers stay within 1 to 16 with 4 as
// the default, and a negative number gives 16. Idle seconds are at least 1, default 600, and the
// delay is at least 0, default 60000 ms. So "17" gives 16 workers, 17 seconds and 17000 ms.
TEST(EnvironmentSettings, Numbers)
{
    struct Row {
        const char* text;
        unsigned workers;
        int idle;
        // Needs 64 bits: 9223372036854775 seconds are 9223372036854775000 ms, just below the
        // type's maximum of 9223372036854775807. One second more no longer fits.
        long long delay_ms;
    };
    const Row rows[] = {
        {"5", 5, 5, 5000},
        {"0", 1, 1, 0},
        {"17", 16, 17, 17000},
        {"-3", 16, 1, 0},
        {"-10", 16, 1, 0},
        {"-1", 16, 1, 0},
        {"x", 4, 600, 60000},
        {" +7s", 7, 7, 7000},
        {"30s", 16, 30, 30000},
        // Too large for the number types, or for milliseconds in 64 bits: the default stays.
        {"99999999999999999999", 4, 600, 60000},
        {"-99999999999999999999", 4, 600, 60000},
        {"3000000000", 16, 600, 3000000000000},
        {"9223372036854776", 16, 600, 60000},
        {"9223372036854775", 16, 600, 9223372036854775000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(parse_php_workers(row.text), row.workers);
        EXPECT_EQ(parse_idle_seconds(row.text), row.idle);
        EXPECT_EQ(parse_update_delay(row.text).count(), row.delay_ms);
    }
}

TEST(EnvironmentSettings, EachVariableOnItsOwn)
{
    test::EnvironmentGuard environment;
    // The unusable ports must not disturb the variables set after them.
    environment.set("ZEPHRAKON_WEB_PORTS", "abc");
    environment.set("ZEPHRAKON_PHP_WORKERS", "8");
    environment.set("ZEPHRAKON_IDLE_SECONDS", "");
    // Zero is a valid delay, not a missing one, so the default of 60000 ms must not replace it.
    environment.set("ZEPHRAKON_UPDATE_DELAY", "0");
    auto settings = environment_settings();
    EXPECT_FALSE(settings.web_ports);
    EXPECT_EQ(settings.php_workers, 8u);
    EXPECT_EQ(settings.idle_seconds, 600);
    EXPECT_EQ(settings.update_delay.count(), 0);
}

// The tests' build takes the first pool and app ports from the environment; a value that isn't a
// port keeps the product's own.
TEST(EnvironmentSettings, TheTestBuildMovesTheFirstPoolAndAppPorts)
{
    struct Row {
        const char* name;
        const char* pool;
        const char* app;
        std::uint16_t first_pool_port;
        std::uint16_t first_app_port;
    };
    // The range has to be checked before the value is narrowed to 16 bits: 70000 would otherwise
    // wrap to 4464 and look like a port.
    const Row rows[] = {
        {"both moved", "21000", "21200", 21000, 21200},
        {"empty", "", "", 9100, 9300},
        {"not ports", "0", "70000", 9100, 9300},
        {"text", "abc", "-1", 9100, 9300},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::EnvironmentGuard environment;
        environment.set("ZEPHRAKON_FIRST_POOL_PORT", row.pool);
        environment.set("ZEPHRAKON_FIRST_APP_PORT", row.app);
        const EnvironmentSettings settings = environment_settings();
        EXPECT_EQ(settings.first_pool_port, row.first_pool_port);
        EXPECT_EQ(settings.first_app_port, row.first_app_port);
    }
}

TEST(EnvironmentSettings, TheUpdateServiceWaitsAsTheVariableSays)
{
    struct Row {
        const char* name;
        // No value means that the variable is removed, which is a different case from one that is
        // set to an empty text.
        std::optional<std::string> value;
        std::int64_t delay_ms;
    };
    const Row rows[] = {
        {"unset", std::nullopt, 60000}, {"empty", "", 60000},  {"thirty", "30", 30000},
        {"digits first", "30s", 30000}, {"negative", "-5", 0}, {"text", "abc", 60000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::EnvironmentGuard environment;
        // The unset row removes the variable explicitly, since the shell that runs the tests may
        // have set it.
        if (row.value)
            environment.set("ZEPHRAKON_UPDATE_DELAY", *row.value);
        else
            environment.unset("ZEPHRAKON_UPDATE_DELAY");
        EXPECT_EQ(update_service_options("/data").first_delay_ms, row.delay_ms);
    }
}

}  // namespace
}  // namespace zephrakon::service

/*
 * Turns environment variables into the service's settings in two steps: a lookup that treats an
 * empty variable as unset, then a parser per setting that clamps or falls back.
 * environment_settings starts from the struct's defaults and overwrites only what is set, so one
 * bad value never affects another setting. The number parsers share two strict-range helpers, and
 * their fallback numbers repeat the defaults in the header, so the two must change together.
 */
#include "service/host/wiring/environment_settings.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>

namespace zephrakon::service {
namespace {

#ifdef ZEPHRAKON_TEST_OVERRIDES
constexpr bool HonourTestOverrides = true;
#else
constexpr bool HonourTestOverrides = false;
#endif

// As the standard conversions read numbers: leading white space and a sign, digits up to the first
// other character. No value without digits or out of the type's range.
std::optional<long long> to_signed(std::string_view text)
{
    // strtoll needs terminated text, which a view doesn't promise: the HTTP half of "80,443" is
    // followed by a comma.
    std::string copy(text);
    char* end = nullptr;
    // Cleared first because strtoll sets errno only on failure; an older ERANGE would make a good
    // number look out of range.
    errno = 0;
    long long value = std::strtoll(copy.c_str(), &end, 10);
    if (end == copy.c_str() || errno == ERANGE)
        return std::nullopt;
    return value;
}

std::optional<unsigned long long> to_unsigned(std::string_view text)
{
    std::string copy(text);
    char* end = nullptr;
    errno = 0;
    unsigned long long value = std::strtoull(copy.c_str(), &end, 10);
    if (end == copy.c_str() || errno == ERANGE)
        return std::nullopt;
    return value;
}

std::optional<std::uint16_t> to_port(std::string_view text)
{
    // Digits may be followed by other text, so "80x" gives 80; "0", "65536" and "-1" (read as a
    // huge number) give none.
    auto value = to_unsigned(text);
    if (!value || *value < 1 || *value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(*value);
}

std::optional<std::string_view> variable(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] == '\0')
        return std::nullopt;
    // The view points into the environment's own storage, so it must be used before that variable
    // is changed.
    return std::string_view(value);
}

}  // namespace

std::optional<WebPortsOverride> parse_web_ports(std::string_view text)
{
    auto comma = text.find(',');
    // Without a comma the count is npos, so substr takes the whole text.
    auto http = to_port(text.substr(0, comma));
    if (!http)
        return std::nullopt;
    std::optional<std::uint16_t> https;
    if (comma == std::string_view::npos) {
        // Summed as unsigned so that it can't wrap at 16 bits: 65172 gives 65535 and is accepted,
        // 65173 gives 65536 and is refused.
        unsigned sum = *http + 363u;
        if (sum > 65535)
            return std::nullopt;
        https = static_cast<std::uint16_t>(sum);
    } else {
        // An empty second half, as in "80,", has no digits and so drops the whole override.
        https = to_port(text.substr(comma + 1));
    }
    if (!https)
        return std::nullopt;
    return WebPortsOverride{*http, *https};
}

unsigned parse_php_workers(std::string_view text)
{
    auto value = to_unsigned(text);
    if (!value)
        return 4;
    if (*value == 0)
        return 1;
    return *value > 16 ? 16 : static_cast<unsigned>(*value);
}

int parse_idle_seconds(std::string_view text)
{
    auto value = to_signed(text);
    if (!value || *value > std::numeric_limits<int>::max() || *value < std::numeric_limits<int>::min())
        return 600;
    return *value < 1 ? 1 : static_cast<int>(*value);
}

std::chrono::milliseconds parse_update_delay(std::string_view text)
{
    auto value = to_signed(text);
    // Checked before the multiplication, which would otherwise overflow; "5" gives 5000 ms.
    // Negative values need no such check, as they become 0 unmultiplied.
    if (!value || *value > std::numeric_limits<long long>::max() / 1000)
        return std::chrono::milliseconds(60000);
    return std::chrono::milliseconds(*value < 0 ? 0 : *value * 1000);
}

EnvironmentSettings environment_settings()
{
    EnvironmentSettings settings;
    if (auto text = variable("ZEPHRAKON_WEB_PORTS"))
        settings.web_ports = parse_web_ports(*text);
    if (auto text = variable("ZEPHRAKON_PHP_WORKERS"))
        settings.php_workers = parse_php_workers(*text);
    if (auto text = variable("ZEPHRAKON_IDLE_SECONDS"))
        settings.idle_seconds = parse_idle_seconds(*text);
    if (auto text = variable("ZEPHRAKON_UPDATE_DELAY"))
        settings.update_delay = parse_update_delay(*text);
    // In an ordinary build the port variables below are not even looked up.
    if (!HonourTestOverrides)
        return settings;
    if (auto text = variable("ZEPHRAKON_FIRST_POOL_PORT"))
        settings.first_pool_port = to_port(*text).value_or(core::FirstPoolPort);
    if (auto text = variable("ZEPHRAKON_FIRST_APP_PORT"))
        settings.first_app_port = to_port(*text).value_or(core::FirstAppPort);
    if (auto text = variable("ZEPHRAKON_FIRST_APP_INTERNAL_PORT"))
        settings.first_app_internal_port = to_port(*text).value_or(core::FirstAppInternalPort);
    return settings;
}

}  // namespace zephrakon::service

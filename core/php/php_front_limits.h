#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/php/php_ini_settings.h"

// The web front's limits for a PHP site, drawn from the pool's own php.ini values, so that a limit
// raised for PHP isn't cut short by the server in front of it. Pure functions.
namespace zephrakon::core {

struct PhpFrontLimits {
    std::int64_t read_seconds = 300;          // how long the front waits for PHP's answer
    std::uint64_t body_bytes = 512ULL << 20;  // the largest request body; 0: no limit

    friend bool operator==(const PhpFrontLimits&, const PhpFrontLimits&) = default;
};

// The value a php.ini composed from `settings` ends up with: the project's, else the last
// "name = value" line of custom.ini, else the series', else the built-in default; empty when
// none names it.
[[nodiscard]] std::string php_ini_value(const PhpIniSettings& settings, std::string_view name);

// A php.ini size ("512M", "1g", "8388608"); none when it isn't one.
[[nodiscard]] std::optional<std::uint64_t> php_size_bytes(std::string_view text);

// max_execution_time (300 s up to the default 300, a minute more above it; a day for 0, no limit) and the
// larger of post_max_size and upload_max_filesize (0 for no limit when post_max_size is 0), at
// least the default 512 MiB, so that a body over a lowered limit still gets PHP's own message.
[[nodiscard]] PhpFrontLimits php_front_limits(const PhpIniSettings& settings);

}  // namespace zephrakon::core

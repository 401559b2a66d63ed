#include "cli/text_formats.h"

#include <cstdio>

namespace zephrakon::cli {

std::string format_byte_size(std::uint64_t bytes)
{
    constexpr std::uint64_t Megabyte = 1048576;
    bool megabytes = bytes >= Megabyte;
    double value = static_cast<double>(bytes) / (megabytes ? static_cast<double>(Megabyte) : 1024.0);
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %s", value, megabytes ? "MB" : "KB");
    return text;
}

std::string format_duration(std::int64_t seconds)
{
    auto part = [](std::int64_t value) { return std::to_string(value); };
    if (seconds >= 86400)
        return part(seconds / 86400) + "d " + part(seconds % 86400 / 3600) + "h";
    if (seconds >= 3600)
        return part(seconds / 3600) + "h " + part(seconds % 3600 / 60) + "m";
    if (seconds >= 60)
        return part(seconds / 60) + "m " + part(seconds % 60) + "s";
    return part(seconds) + "s";
}

}  // namespace zephrakon::cli

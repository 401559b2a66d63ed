#include "window/projects/size_texts.h"

namespace zephrakon::window {

std::string tenths_text(std::uint64_t tenths, std::string_view unit)
{
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + std::string(unit);
}

std::string memory_text(std::uint64_t bytes)
{
    if (bytes < 1048576)
        return tenths_text((bytes * 10 + 512) >> 10, " KB");
    return tenths_text((bytes * 10 + 524288) >> 20, " MB");
}

std::string disk_size_text(std::uint64_t bytes)
{
    constexpr std::uint64_t Gibibyte = 1073741824;
    if (bytes < Gibibyte)
        return memory_text(bytes);
    // Tenths of a GiB rounded half up; whole numbers when the tenth is 0 or from 10 GB up.
    auto tenths = bytes / Gibibyte * 10 + (bytes % Gibibyte * 10 + Gibibyte / 2) / Gibibyte;
    if (tenths < 100 && tenths % 10 != 0)
        return tenths_text(tenths, " GB");
    return std::to_string((tenths + 5) / 10) + " GB";
}

}  // namespace zephrakon::window

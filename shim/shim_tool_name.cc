/*
 * Derives a tool's name from a path byte by byte, whatever the locale.
 */
#include "shim/shim_tool_name.h"

namespace zephrakon::shim {

std::string shim_tool_name(const std::filesystem::path& called)
{
    std::string name = called.filename().native();
    std::size_t dot = name.rfind('.');
    // One extension goes at most: python3.11 becomes python3.
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

}  // namespace zephrakon::shim

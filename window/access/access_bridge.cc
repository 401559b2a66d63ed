/*
 * Gives each element id a number on first sight and the same one afterwards, and tells callers
 * whether the window may be touched now.
 */
#include "window/access/access_bridge.h"

namespace zephrakon::window::access {

std::int32_t AccessBridge::runtime_number(std::string_view id)
{
    // The map's transparent comparison finds a string_view without building a string; only a new
    // id allocates one.
    const auto found = runtime_ids.find(id);
    if (found != runtime_ids.end())
        return found->second;
    const std::int32_t number = next_runtime_id++;
    runtime_ids.emplace(std::string(id), number);
    return number;
}

bool AccessBridge::usable() const
{
    return source != nullptr && ui_thread == std::this_thread::get_id();
}

}  // namespace zephrakon::window::access

#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// Reading members of JSON objects that come from outside, where a member may be missing or of
// another type.
namespace zephrakon::core {

// The member's text, or nothing when it is missing or not a string. Works for json and
// ordered_json alike; the pointer lives as long as `object`.
template <typename Json>
[[nodiscard]] const std::string* text_member(const Json& object, std::string_view key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->template get_ptr<const std::string*>() : nullptr;
}

}  // namespace zephrakon::core

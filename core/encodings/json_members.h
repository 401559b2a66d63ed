#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// Reading members of JSON objects that come from outside, where a member may be missing or of
// another type. Each reader works for json and ordered_json alike, never throws, and treats a value
// that is no object as one without the member.
namespace zephrakon::core {

// The member of any type, or null when it is missing. The pointer lives as long as `object`.
template <typename Json>
[[nodiscard]] const Json* member(const Json& object, std::string_view key)
{
    const auto found = object.find(key);
    return found != object.end() ? &*found : nullptr;
}

// The member's text, or nothing when it is missing or not a string. The pointer lives as long as
// `object`.
template <typename Json>
[[nodiscard]] const std::string* text_member(const Json& object, std::string_view key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->template get_ptr<const std::string*>() : nullptr;
}

// The member's text; empty when it is missing or not a string.
template <typename Json>
[[nodiscard]] std::string text_or_empty(const Json& object, std::string_view key)
{
    const std::string* text = text_member(object, key);
    return text != nullptr ? *text : std::string();
}

// The member when it is an object, or null. The pointer lives as long as `object`.
template <typename Json>
[[nodiscard]] const Json* object_member(const Json& object, std::string_view key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_object() ? &*found : nullptr;
}

// The member when it is an array, or null. The pointer lives as long as `object`.
template <typename Json>
[[nodiscard]] const Json* array_member(const Json& object, std::string_view key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_array() ? &*found : nullptr;
}

// The member when it is a JSON integer that fits a signed 64-bit number; else no value.
template <typename Json>
[[nodiscard]] std::optional<std::int64_t> int64_member(const Json& object, std::string_view key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer())
        return std::nullopt;
    if (found->is_number_unsigned() &&
        found->template get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
    return found->template get<std::int64_t>();
}

// The member when it is a JSON integer, its 64 bits read as signed: an unsigned one past the signed
// range comes back negative rather than as no value. Else no value.
template <typename Json>
[[nodiscard]] std::optional<std::int64_t> int64_member_wrapped(const Json& object, std::string_view key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer())
        return std::nullopt;
    return found->is_number_unsigned() ? static_cast<std::int64_t>(found->template get<std::uint64_t>())
                                       : found->template get<std::int64_t>();
}

// The member when it is a JSON integer of 0 or more; else no value.
template <typename Json>
[[nodiscard]] std::optional<std::uint64_t> uint64_member(const Json& object, std::string_view key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer())
        return std::nullopt;
    if (found->is_number_unsigned())
        return found->template get<std::uint64_t>();
    const auto value = found->template get<std::int64_t>();
    if (value < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(value);
}

// The member when it is a JSON boolean; else no value.
template <typename Json>
[[nodiscard]] std::optional<bool> bool_member(const Json& object, std::string_view key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_boolean())
        return std::nullopt;
    return found->template get<bool>();
}

}  // namespace zephrakon::core

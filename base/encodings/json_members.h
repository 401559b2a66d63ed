#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result/result.h"

// Reading members of JSON objects that come from outside, where a member may be missing or of
// another type. Each reader works for json and ordered_json alike, never throws, and treats a value
// that is no object as one without the member.
namespace zephrakon::base {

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

// The member's text; `fallback` when it is missing or not a string.
template <typename Json>
[[nodiscard]] std::string text_or(const Json& object, std::string_view key, std::string_view fallback)
{
    const std::string* text = text_member(object, key);
    return text != nullptr ? *text : std::string(fallback);
}

// The member's text; empty when it is missing or not a string.
template <typename Json>
[[nodiscard]] std::string text_or_empty(const Json& object, std::string_view key)
{
    return text_or(object, key, {});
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

// The member when it is a JSON integer, its low 32 bits read as signed (as a window position is
// stored): 4294967295 comes back as -1. Else no value.
template <typename Json>
[[nodiscard]] std::optional<std::int32_t> int32_member_wrapped(const Json& object, std::string_view key)
{
    const auto value = int64_member_wrapped(object, key);
    if (!value)
        return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(*value)));
}

// The member when it is a JSON integer from `low` to `high`, both included; else no value.
template <typename Json>
[[nodiscard]] std::optional<std::int64_t> bounded_int64_member(const Json& object, std::string_view key,
                                                               std::int64_t low, std::int64_t high)
{
    const auto value = int64_member(object, key);
    if (!value || *value < low || *value > high)
        return std::nullopt;
    return value;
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

// For a document whose boolean members may be left out but not be of another type: sets `target`
// (a bool or an optional one) to the member when it is a boolean and leaves it as it was when the
// member is missing; refuses with `refusal` as the message, `target` left too, when it is another
// type.
template <typename Json, typename Target>
[[nodiscard]] Result<void> read_bool_member(const Json& object, std::string_view key, Target& target,
                                            std::string refusal)
{
    const Json* found = member(object, key);
    if (found == nullptr)
        return succeeded();
    if (!found->is_boolean())
        return failed(std::move(refusal));
    target = found->template get<bool>();
    return succeeded();
}

// The strings of an array member, in order, its other elements left out; empty when the member
// is missing or no array.
template <typename Json>
[[nodiscard]] std::vector<std::string> text_list_member(const Json& object, std::string_view key)
{
    std::vector<std::string> texts;
    if (const Json* list = array_member(object, key))
        for (const Json& element : *list)
            if (element.is_string())
                texts.push_back(element.template get<std::string>());
    return texts;
}

// The string members of an object member by name, its other members left out; empty when the
// member is missing or no object.
template <typename Json>
[[nodiscard]] std::map<std::string, std::string> text_map_member(const Json& object, std::string_view key)
{
    std::map<std::string, std::string> texts;
    if (const Json* members = object_member(object, key))
        for (const auto& [name, value] : members->items())
            if (value.is_string())
                texts[name] = value.template get<std::string>();
    return texts;
}

}  // namespace zephrakon::base

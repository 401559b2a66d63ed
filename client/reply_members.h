#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/encodings/json_members.h"

// The two ways the reply readers keep an optional text member apart from an empty one.
namespace zephrakon::client {

// The member's text when it is a string; none otherwise.
[[nodiscard]] inline std::optional<std::string> text_if_string(const nlohmann::json& object, std::string_view key)
{
    const std::string* text = base::text_member(object, key);
    return text != nullptr ? std::optional<std::string>(*text) : std::nullopt;
}

// Set when the member is there at all (its text, empty when it is no string); none when missing.
[[nodiscard]] inline std::optional<std::string> present_text(const nlohmann::json& object, std::string_view key)
{
    if (base::member(object, key) == nullptr)
        return std::nullopt;
    return base::text_or_empty(object, key);
}

}  // namespace zephrakon::client

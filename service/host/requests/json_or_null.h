#pragma once

#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/encodings/text_paths.h"

// The answer writers' one way to write a member that is null when its value is missing.
namespace zephrakon::service {

// The value, or null when there is none.
template <typename T>
[[nodiscard]] nlohmann::json json_or_null(const std::optional<T>& value)
{
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// The value as `write` writes it, or null when there is none.
template <typename T, typename Write>
[[nodiscard]] nlohmann::json json_or_null(const std::optional<T>& value, const Write& write)
{
    return value ? nlohmann::json(write(*value)) : nlohmann::json(nullptr);
}

// The path as UTF-8 text, or null when there is none.
[[nodiscard]] inline nlohmann::json json_or_null(const std::optional<std::filesystem::path>& path)
{
    return json_or_null(path, core::path_to_utf8);
}

}  // namespace zephrakon::service

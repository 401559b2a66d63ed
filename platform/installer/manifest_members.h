#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// The typed members of the package engine's JSON documents (its manifest and its product records),
// read without throwing: a missing member and one of another type both give no value.
namespace zephrakon::platform {

// The member's text when it is a string.
[[nodiscard]] std::optional<std::string> text_member(const nlohmann::json& object, const char* key);

// The member's value when it is an unsigned number.
[[nodiscard]] std::optional<std::uint64_t> number_member(const nlohmann::json& object, const char* key);

}  // namespace zephrakon::platform

#pragma once

#include <optional>
#include <string>
#include <utility>

#include "core/result/result.h"

// For tests that make a series of calls and check each one's refusal in turn: the result's value
// as an optional, its refusal (when it has one) kept in `refusal` for the expectations after it.
namespace zephrakon::test {

template <typename T>
[[nodiscard]] std::optional<T> kept(core::Result<T> result, core::Refusal& refusal)
{
    if (!result) {
        refusal = std::move(result).refusal();
        return std::nullopt;
    }
    return std::move(*result);
}

[[nodiscard]] inline bool kept(core::Result<void> result, core::Refusal& refusal)
{
    if (!result) {
        refusal = std::move(result).refusal();
        return false;
    }
    return true;
}

// The same for calls whose failures are plain messages: only the message is kept, in `error`.
[[nodiscard]] inline bool kept(core::Result<void> result, std::string& error)
{
    if (!result) {
        error = result.error();
        return false;
    }
    return true;
}

}  // namespace zephrakon::test

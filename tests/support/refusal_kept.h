#pragma once

#include <optional>
#include <string>
#include <utility>

#include "base/result/result.h"

// For tests that make a series of calls and check each one's refusal in turn: the result's value
// as an optional, its refusal (when it has one) kept in `refusal` for the expectations after it.
namespace zephrakon::test {

template <typename T>
[[nodiscard]] std::optional<T> kept(base::Result<T> result, base::Refusal& refusal)
{
    if (!result) {
        refusal = std::move(result).refusal();
        return std::nullopt;
    }
    return std::move(*result);
}

[[nodiscard]] inline bool kept(base::Result<void> result, base::Refusal& refusal)
{
    if (!result) {
        refusal = std::move(result).refusal();
        return false;
    }
    return true;
}

// The same, for tests that expect only the refusal's message.
template <typename T>
[[nodiscard]] std::optional<T> kept(base::Result<T> result, std::string& error)
{
    if (!result) {
        error = result.error();
        return std::nullopt;
    }
    return std::move(*result);
}

[[nodiscard]] inline bool kept(base::Result<void> result, std::string& error)
{
    if (!result) {
        error = result.error();
        return false;
    }
    return true;
}

// For a call whose value may be none without a failure ("nothing is there"): the value, or none with
// the refusal's message in `error` (left alone when there was no refusal).
template <typename T>
[[nodiscard]] std::optional<T> kept(base::Result<std::optional<T>> result, std::string& error)
{
    if (!result) {
        error = result.error();
        return std::nullopt;
    }
    return std::move(*result);
}

}  // namespace zephrakon::test

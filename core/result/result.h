#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>

// The one way a call fails in Zephrakon: it returns a `Result<T>`, either the value or a `Refusal`
// that says what failed. Header-only and free of other includes, so that every layer, platform's
// wrappers too, returns the same thing.
namespace zephrakon::core {

// Why something failed. `message` names what failed ("can't write <file>: fsync: Input/output
// error"); `code` is the snake_case refusal code a client gets with it (core/protocol's codes),
// empty while no handler has given the failure a kind of its own; `cause` keeps the condition of
// a failed system call for callers that act on it (EEXIST, EADDRINUSE...).
struct Refusal {
    std::string code;
    std::string message;
    std::error_code cause{};
};

// A refusal with `code` (one of core/protocol's codes) and `message`.
[[nodiscard]] inline Refusal refused(std::string_view code, std::string message)
{
    return Refusal{std::string(code), std::move(message)};
}

// A failure that has no refusal code of its own (yet): only its message.
[[nodiscard]] inline Refusal failed(std::string message)
{
    return Refusal{std::string(), std::move(message)};
}

// The value of a call, or the refusal of it.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value)
        : state_(std::in_place_index<0>, std::move(value))
    {
    }
    Result(Refusal refusal)
        : state_(std::in_place_index<1>, std::move(refusal))
    {
    }

    [[nodiscard]] bool ok() const { return state_.index() == 0; }
    [[nodiscard]] explicit operator bool() const { return ok(); }

    // The value; only when ok().
    [[nodiscard]] T& value() & { return std::get<0>(state_); }
    [[nodiscard]] const T& value() const& { return std::get<0>(state_); }
    [[nodiscard]] T&& value() && { return std::get<0>(std::move(state_)); }
    [[nodiscard]] T& operator*() & { return value(); }
    [[nodiscard]] const T& operator*() const& { return value(); }
    [[nodiscard]] T&& operator*() && { return std::move(*this).value(); }
    [[nodiscard]] T* operator->() { return &value(); }
    [[nodiscard]] const T* operator->() const { return &value(); }

    // The refusal; only when !ok().
    [[nodiscard]] const Refusal& refusal() const& { return std::get<1>(state_); }
    [[nodiscard]] Refusal&& refusal() && { return std::get<1>(std::move(state_)); }
    // The refusal's message; only when !ok().
    [[nodiscard]] const std::string& error() const { return refusal().message; }

private:
    std::variant<T, Refusal> state_;
};

// A call with nothing to return: success, or the refusal of it.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Refusal refusal)
        : refusal_(std::move(refusal))
    {
    }

    [[nodiscard]] bool ok() const { return !refusal_; }
    [[nodiscard]] explicit operator bool() const { return ok(); }

    // The refusal; only when !ok().
    [[nodiscard]] const Refusal& refusal() const& { return *refusal_; }
    [[nodiscard]] Refusal&& refusal() && { return std::move(*refusal_); }
    [[nodiscard]] const std::string& error() const { return refusal_->message; }

private:
    std::optional<Refusal> refusal_;
};

// Success of a Result<void>, spelt where `return {};` would read as nothing.
[[nodiscard]] inline Result<void> succeeded()
{
    return {};
}

namespace detail {

// What TRY yields once its result is ok: the value, moved out, or nothing for Result<void>.
template <typename T>
T tried_value(Result<T>& result)
{
    return std::move(result).value();
}

inline void tried_value(Result<void>&)
{
}

}  // namespace detail

}  // namespace zephrakon::core

// The one way a refusal is passed on: `TRY(call)` evaluates `call` (a Result) once; when it
// failed, the enclosing function returns its refusal as it stands (code, message and cause);
// otherwise the expression yields the value, moved out (nothing for a Result<void>):
//
//     auto text = TRY(read_whole_file(path, limit));
//     TRY(write_file_atomically(path, text, 0600));
//
// The enclosing function returns anything a Refusal converts to (any Result, or an
// optional<Refusal>); inside a lambda it returns from the lambda. Where the refusal is changed
// on its way (another code, a message that names more), spell the `if` out instead. A GCC and
// clang statement expression, the one macro of this header.
#define TRY(...)                                                                                                       \
    ({                                                                                                                 \
        auto zephrakon_tried_ = (__VA_ARGS__);                                                                         \
        if (!zephrakon_tried_)                                                                                         \
            return std::move(zephrakon_tried_).refusal();                                                              \
        ::zephrakon::core::detail::tried_value(zephrakon_tried_);                                                      \
    })

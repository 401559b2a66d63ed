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
namespace zephrakon::base {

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

}  // namespace zephrakon::base

// The one way a refusal is passed on, in standard C++ (no statement expressions):
//
//     ZEPH_TRY(auto text, read_whole_file(path, limit));
//     ZEPH_TRY(window_, NativeWindow::create(*this, options));
//     ZEPH_TRY_VOID(write_file_atomically(path, text, 0600));
//
// Each evaluates its call (a Result) once; when it failed, the enclosing function returns the
// refusal as it stands (code, message and cause). Otherwise ZEPH_TRY initialises or assigns its
// first argument from the value, moved out, and ZEPH_TRY_VOID drops the value, if any. The
// enclosing function returns anything a Refusal converts to (any Result, or an
// optional<Refusal>); inside a lambda it returns from the lambda. ZEPH_TRY is a declaration, so
// it stands as a statement of its own in a block, one to a line; ZEPH_TRY_VOID is one statement.
// Where the refusal is changed on its way (another code, a message that names more), spell the
// `if` out instead.
#define ZEPH_TRY(target, ...) ZEPH_TRY_INTO_(ZEPH_TRY_NAME_(zephrakon_tried_, __LINE__), target, __VA_ARGS__)
#define ZEPH_TRY_VOID(...)                                                                                             \
    do {                                                                                                               \
        auto zephrakon_tried_ = (__VA_ARGS__);                                                                         \
        if (!zephrakon_tried_)                                                                                         \
            return std::move(zephrakon_tried_).refusal();                                                              \
    } while (false)

// ZEPH_TRY's parts: a name of its own on each line, so that several stand in one block.
#define ZEPH_TRY_NAME_(prefix, line) ZEPH_TRY_JOIN_(prefix, line)
#define ZEPH_TRY_JOIN_(prefix, line) prefix##line
#define ZEPH_TRY_INTO_(tried, target, ...)                                                                             \
    auto tried = (__VA_ARGS__);                                                                                        \
    if (!tried)                                                                                                        \
        return std::move(tried).refusal();                                                                             \
    target = std::move(tried).value()

#pragma once

#include <string>
#include <string_view>
#include <system_error>

#include "base/result/result.h"

// The reason text of an OS failure. Built on std::error_code::message(), which, unlike strerror,
// may be called from any thread at once.
namespace zephrakon::platform {

// The category's own message with trailing line ends, spaces and full stops stripped;
// "system error N" (N signed decimal) when the system has none.
[[nodiscard]] std::string system_error_text(const std::error_code& code);

// The same for an errno value.
[[nodiscard]] std::string errno_text(int errno_value);

// A failed OS call: which call failed and why. The caller names the object in its own message
// ("can't write <file>: fsync: Input/output error"), so a failure says both what and why; `code`
// keeps the condition for callers that act on it (EEXIST, EADDRINUSE...).
struct SystemError {
    std::string_view call;  // a literal: "open", "fsync", "renameat2"...
    std::error_code code;

    // The call's failure with the errno it left.
    [[nodiscard]] static SystemError from_errno(std::string_view call);
    [[nodiscard]] static SystemError from_errno(std::string_view call, int errno_value);

    [[nodiscard]] explicit operator bool() const { return static_cast<bool>(code); }

    // "<call>: <reason>"; only the reason when no call is named.
    [[nodiscard]] std::string text() const;

    // The failure as a refusal with no code yet: "<what>: <call>: <reason>", the condition kept as
    // its cause.
    [[nodiscard]] base::Refusal failure(std::string_view what) const;

    // The same for a wrapper that doesn't know what its caller is doing: "<call>: <reason>", for
    // the caller to put after what it names ("can't write <file>: " + result.error()).
    [[nodiscard]] base::Refusal failure() const;
};

}  // namespace zephrakon::platform

/*
 * Turns error codes into readable reasons and wraps them as refusals. The SystemError methods and
 * errno_text all go through system_error_text, so wording is the same everywhere.
 */
#include "platform/system_error.h"

#include <cerrno>
#include <cstdint>

namespace zephrakon::platform {

std::string system_error_text(const std::error_code& code)
{
    std::string text = code.message();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    // "Unknown error 9999" becomes "system error 9999".
    if (text.empty() || text.starts_with("Unknown error"))
        return "system error " + std::to_string(static_cast<std::int32_t>(code.value()));
    return text;
}

std::string errno_text(int errno_value)
{
    return system_error_text(std::error_code(errno_value, std::system_category()));
}

SystemError SystemError::from_errno(std::string_view call)
{
    // Reads errno as it stands, so call this straight after the failed call, before anything else
    // can change it.
    return from_errno(call, errno);
}

SystemError SystemError::from_errno(std::string_view call, int errno_value)
{
    // Only a view of the call's name is kept, so its characters must outlive the SystemError.
    return {call, std::error_code(errno_value, std::system_category())};
}

std::string SystemError::text() const
{
    std::string reason = system_error_text(code);
    if (call.empty())
        return reason;
    return std::string(call) + ": " + reason;
}

base::Refusal SystemError::failure(std::string_view what) const
{
    return base::Refusal{std::string(), std::string(what) + ": " + text(), code};
}

base::Refusal SystemError::failure() const
{
    return base::Refusal{std::string(), text(), code};
}

}  // namespace zephrakon::platform

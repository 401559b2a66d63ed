/*
 * Forwards each lookup to the shared JSON member readers and turns a missing answer into a plain
 * default, except in json_unsigned, which hands on the empty optional so that callers can tell 0
 * from absent.
 */
#include "client/reply_fields.h"

#include "core/encodings/json_members.h"

namespace zephrakon::client {

std::string json_string_or_empty(const nlohmann::json& object, std::string_view key, std::string_view fallback)
{
    return core::text_or(object, key, fallback);
}

std::int64_t json_integer_or_zero(const nlohmann::json& object, std::string_view key)
{
    return core::int64_member_wrapped(object, key).value_or(0);
}

std::optional<std::uint64_t> json_unsigned(const nlohmann::json& object, std::string_view key)
{
    return core::uint64_member(object, key);
}

bool json_true(const nlohmann::json& object, std::string_view key)
{
    return core::bool_member(object, key).value_or(false);
}

}  // namespace zephrakon::client

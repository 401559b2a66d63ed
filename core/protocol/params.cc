/*
 * Reads single members out of a request's params through the base JSON helpers, so that handlers
 * get a plain fallback for a missing member.
 */
#include "core/protocol/params.h"

#include "base/encodings/json_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::core::protocol {
std::optional<bool> optional_bool_param(const nlohmann::json& params, std::string_view key)
{
    return base::bool_member(params, key);
}

std::string string_param(const nlohmann::json& params, std::string_view key)
{
    return base::text_or_empty(params, key);
}

const nlohmann::json& member_or_null(const nlohmann::json& params, std::string_view key)
{
    // Static because the returned reference must outlive the call. A key that holds JSON null and
    // an absent key look the same to the caller.
    static const nlohmann::json none;
    const auto* value = base::member(params, key);
    return value == nullptr ? none : *value;
}

std::optional<std::int64_t> job_id_param(const nlohmann::json& params)
{
    return base::int64_member_wrapped(params, keys::Id);
}

}  // namespace zephrakon::core::protocol

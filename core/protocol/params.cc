#include "core/protocol/params.h"

#include "core/protocol/keys.h"

namespace zephrakon::core::protocol {
namespace {

const nlohmann::json* member(const nlohmann::json& params, std::string_view key)
{
    if (!params.is_object())
        return nullptr;
    auto found = params.find(key);
    return found == params.end() ? nullptr : &*found;
}

}  // namespace

std::optional<bool> optional_bool_param(const nlohmann::json& params, std::string_view key)
{
    const auto* value = member(params, key);
    if (value == nullptr || !value->is_boolean())
        return std::nullopt;
    return value->get<bool>();
}

std::string string_param(const nlohmann::json& params, std::string_view key)
{
    const auto* value = member(params, key);
    if (value == nullptr || !value->is_string())
        return {};
    return value->get<std::string>();
}

const nlohmann::json& member_or_null(const nlohmann::json& params, std::string_view key)
{
    static const nlohmann::json none;
    const auto* value = member(params, key);
    return value == nullptr ? none : *value;
}

std::optional<std::int64_t> job_id_param(const nlohmann::json& params)
{
    const auto* value = member(params, keys::Id);
    if (value == nullptr || !value->is_number_integer())
        return std::nullopt;
    return value->get<std::int64_t>();
}

}  // namespace zephrakon::core::protocol

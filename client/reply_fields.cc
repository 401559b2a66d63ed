#include "client/reply_fields.h"

namespace zephrakon::client {
namespace {

const nlohmann::json* member(const nlohmann::json& object, std::string_view key)
{
    if (!object.is_object())
        return nullptr;
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

}  // namespace

std::string json_string_or_empty(const nlohmann::json& object, std::string_view key, std::string_view fallback)
{
    const nlohmann::json* value = member(object, key);
    return value != nullptr && value->is_string() ? value->get<std::string>() : std::string(fallback);
}

std::int64_t json_integer_or_zero(const nlohmann::json& object, std::string_view key)
{
    const nlohmann::json* value = member(object, key);
    if (value == nullptr || !value->is_number_integer())
        return 0;
    return value->is_number_unsigned() ? static_cast<std::int64_t>(value->get<std::uint64_t>())
                                       : value->get<std::int64_t>();
}

std::optional<std::uint64_t> json_unsigned(const nlohmann::json& object, std::string_view key)
{
    const nlohmann::json* value = member(object, key);
    if (value == nullptr || !value->is_number_integer())
        return std::nullopt;
    if (value->is_number_unsigned())
        return value->get<std::uint64_t>();
    std::int64_t signed_value = value->get<std::int64_t>();
    if (signed_value < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(signed_value);
}

bool json_true(const nlohmann::json& object, std::string_view key)
{
    const nlohmann::json* value = member(object, key);
    return value != nullptr && value->is_boolean() && value->get<bool>();
}

}  // namespace zephrakon::client

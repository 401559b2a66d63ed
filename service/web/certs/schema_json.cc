#include "service/web/certs/schema_json.h"

#include <limits>

#include "core/file_io.h"
#include "core/protocol/keys.h"

namespace zephrakon::service {
using namespace core;

std::optional<nlohmann::json> read_schema_json(const std::filesystem::path& path)
{
    auto text = read_file_limited(path, 16384);
    if (!text)
        return std::nullopt;
    nlohmann::json value = nlohmann::json::parse(*text, nullptr, false);
    if (!value.is_object())
        return std::nullopt;
    auto schema = value.find(protocol::keys::Schema);
    if (schema == value.end() || !schema->is_number_integer() || schema->get<std::int64_t>() != 1)
        return std::nullopt;
    return value;
}

std::string string_member(const nlohmann::json& object, std::string_view key)
{
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::optional<std::int64_t> time_member(const nlohmann::json& object, std::string_view key)
{
    auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer())
        return std::nullopt;
    if (found->is_number_unsigned() && found->get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max())
        return std::nullopt;
    return found->get<std::int64_t>();
}

}  // namespace zephrakon::service

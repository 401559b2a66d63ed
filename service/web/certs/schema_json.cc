/*
 * Loads a small versioned JSON record, giving the same empty answer whether the file can't be
 * read, isn't an object or has another schema.
 */
#include "service/web/certs/schema_json.h"

#include "base/encodings/json_members.h"
#include "core/files/file_io.h"
#include "core/protocol/keys.h"

namespace zephrakon::service {
using namespace core;

std::optional<nlohmann::json> read_schema_json(const std::filesystem::path& path)
{
    auto text = read_file_limited(path, 16384);
    if (!text)
        return std::nullopt;
    // With exceptions off, a syntax error yields a discarded value, which the object test turns
    // away.
    nlohmann::json value = nlohmann::json::parse(*text, nullptr, false);
    if (!value.is_object())
        return std::nullopt;
    if (base::int64_member(value, protocol::keys::Schema) != 1)
        return std::nullopt;
    return value;
}

}  // namespace zephrakon::service

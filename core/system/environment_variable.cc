#include "core/system/environment_variable.h"

#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/encodings/text_paths.h"

namespace zephrakon::core {
namespace {

// The JSON writer already knows how to put U+FFFD in place of every ill-formed sequence.
std::string replace_ill_formed(std::string_view bytes)
{
    if (is_valid_utf8(bytes))
        return std::string(bytes);
    std::string quoted =
        nlohmann::json(std::string(bytes)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return nlohmann::json::parse(quoted).get<std::string>();
}

}  // namespace

std::optional<std::string> get_env_utf8(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr)
        return std::nullopt;
    return replace_ill_formed(value);
}

}  // namespace zephrakon::core

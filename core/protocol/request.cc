#include "core/protocol/request.h"

#include "core/protocol/envelope_keys.h"
#include "core/protocol/host_codes.h"

namespace zephrakon::core::protocol {
namespace {

nlohmann::json parse_quietly(std::string_view text)
{
    // No exceptions and no comments: any fault gives a discarded value.
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, false, false);
}

const nlohmann::json* member(const nlohmann::json& object, std::string_view key)
{
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

}  // namespace

bool is_valid_method_name(std::string_view method)
{
    if (method.empty() || method.size() > 64)
        return false;
    for (char c : method)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_'))
            return false;
    return true;
}

std::optional<Request> parse_request(std::string_view text, std::string& code)
{
    nlohmann::json value = parse_quietly(text);
    if (!value.is_object()) {
        code = kBadRequestCode;
        return std::nullopt;
    }
    const auto* version = member(value, kVersionKey);
    if (version == nullptr || !version->is_number_integer() || version->get<std::int64_t>() != kProtocolVersion) {
        code = kUnsupportedVersionCode;
        return std::nullopt;
    }
    const auto* id = member(value, kIdKey);
    const auto* method = member(value, kMethodKey);
    if (id == nullptr || !id->is_number_integer() || method == nullptr || !method->is_string()
        || !is_valid_method_name(method->get_ref<const std::string&>())) {
        code = kBadRequestCode;
        return std::nullopt;
    }
    const auto* params = member(value, kParamsKey);
    if (params != nullptr && !params->is_object()) {
        code = kBadRequestCode;
        return std::nullopt;
    }
    Request request;
    request.id = id->get<std::int64_t>();
    request.method = method->get<std::string>();
    if (params != nullptr)
        request.params = std::move(value[std::string(kParamsKey)]);
    return request;
}

std::int64_t request_id(std::string_view text)
{
    nlohmann::json value = parse_quietly(text);
    if (!value.is_object())
        return 0;
    const auto* id = member(value, kIdKey);
    return id != nullptr && id->is_number_integer() ? id->get<std::int64_t>() : 0;
}

}  // namespace zephrakon::core::protocol

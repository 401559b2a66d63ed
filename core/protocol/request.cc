#include "core/protocol/request.h"

#include "base/encodings/json_members.h"
#include "core/encodings/json_depth.h"
#include "core/protocol/host_codes.h"
#include "core/protocol/keys.h"
#include "core/protocol/protocol_version.h"

namespace zephrakon::core::protocol {
namespace {

// Whether the text can be a JSON object at all: after an optional byte order mark and JSON's
// blanks comes "{". Anything else is refused without reading on, which for a large text of
// blanks or garbage saves the parser's slow failure.
bool may_be_object(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::size_t first = text.find_first_not_of(" \t\n\r");
    return first != std::string_view::npos && text[first] == '{';
}

nlohmann::json parse_quietly(std::string_view text)
{
    // A text nested deeper than config.json may be is refused before the parser builds it: the
    // handlers copy and compare what arrives, once per level.
    if (!may_be_object(text) || !json_depth_allowed(text))
        return nlohmann::json(nlohmann::json::value_t::discarded);
    // No exceptions and no comments: any fault gives a discarded value.
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, false, false);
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

namespace {

constexpr char Unreadable[] = "the request couldn't be read";

// The "id" of a parsed value when it is an object whose "id" is a JSON integer, else 0.
std::int64_t id_of(const nlohmann::json& value)
{
    return base::int64_member_wrapped(value, keys::Id).value_or(0);
}

base::Result<Request> checked_request(nlohmann::json& value)
{
    if (!value.is_object())
        return base::refused(codes::BadRequest, Unreadable);
    const auto* version = base::member(value, keys::V);
    if (version == nullptr || !version->is_number_integer() || version->get<std::int64_t>() != WireProtocolVersion)
        return base::refused(codes::UnsupportedVersion, Unreadable);
    const auto* id = base::member(value, keys::Id);
    const auto* method = base::member(value, keys::Method);
    if (id == nullptr || !id->is_number_integer() || method == nullptr || !method->is_string() ||
        !is_valid_method_name(method->get_ref<const std::string&>()))
        return base::refused(codes::BadRequest, Unreadable);
    const auto* params = base::member(value, keys::Params);
    if (params != nullptr && !params->is_object())
        return base::refused(codes::BadRequest, Unreadable);
    Request request;
    request.id = id->get<std::int64_t>();
    request.method = method->get<std::string>();
    if (params != nullptr)
        request.params = std::move(value[std::string(keys::Params)]);
    return request;
}

}  // namespace

base::Result<Request> parse_request(std::string_view text)
{
    nlohmann::json value = parse_quietly(text);
    return checked_request(value);
}

RequestReading read_request(std::string_view text)
{
    nlohmann::json value = parse_quietly(text);
    base::Result<Request> request = checked_request(value);
    const std::int64_t refused_id = request ? 0 : id_of(value);
    return {std::move(request), refused_id};
}

std::int64_t request_id(std::string_view text)
{
    return id_of(parse_quietly(text));
}

}  // namespace zephrakon::core::protocol

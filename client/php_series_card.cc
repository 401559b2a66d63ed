#include "client/php_series_card.h"

#include <algorithm>

#include "base/encodings/json_members.h"
#include "core/protocol/keys.h"
#include "core/protocol/methods.h"

namespace zephrakon::client {
namespace {

using nlohmann::json;
namespace keys = core::protocol::keys;
namespace methods = core::protocol::methods;

std::vector<std::string> non_empty_texts(const json& object, std::string_view key)
{
    std::vector<std::string> texts = base::text_list_member(object, key);
    std::erase_if(texts, [](const std::string& text) { return text.empty(); });
    return texts;
}

std::vector<PhpCardExtension> read_extensions(const json& result)
{
    std::vector<PhpCardExtension> extensions;
    const json* listed = base::array_member(result, keys::Extensions);
    if (listed == nullptr)
        return extensions;
    for (const json& entry : *listed) {
        auto name = base::text_or_empty(entry, keys::Name);
        if (!name.empty())
            extensions.push_back({name, base::bool_member(entry, keys::On).value_or(false),
                                  base::bool_member(entry, keys::Base).value_or(false),
                                  base::bool_member(entry, keys::Missing).value_or(false)});
    }
    return extensions;
}

// Each entry of `wanted` that `saved` lacks or holds otherwise, as `value` gives it; each saved
// entry `wanted` dropped, as null.
template <typename Value, typename ToJson>
json map_differences(const std::map<std::string, Value>& saved, const std::map<std::string, Value>& wanted,
                     ToJson value)
{
    json changes = json::object();
    for (const auto& [name, edit] : wanted) {
        auto found = saved.find(name);
        if (found == saved.end() || found->second != edit)
            changes[name] = value(edit);
    }
    for (const auto& [name, kept] : saved) {
        if (!wanted.contains(name))
            changes[name] = nullptr;
    }
    return changes;
}

}  // namespace

PhpSeriesCard read_php_series_card(const json& result)
{
    PhpSeriesCard read;
    if (!result.is_object())
        return read;
    read.series = base::text_or_empty(result, keys::Series);
    read.valid = !read.series.empty();
    read.version = base::text_or_empty(result, keys::Version);
    read.extensions_fixed = base::bool_member(result, keys::ExtensionsFixed).value_or(false);
    read.extensions = read_extensions(result);
    read.ini = base::text_map_member(result, keys::Ini);
    read.known_ini = non_empty_texts(result, keys::KnownIni);
    std::sort(read.known_ini.begin(), read.known_ini.end());
    read.changed = base::text_map_member(result, keys::Changed);
    read.custom_ini = base::text_or_empty(result, keys::CustomIni);
    read.custom_ini_exists = base::bool_member(result, keys::CustomIniExists).value_or(false);
    read.used_by = non_empty_texts(result, keys::UsedBy);
    read.problems = non_empty_texts(result, keys::Problems);
    return read;
}

namespace requests {

Request php_series_change(std::string_view series, const PhpSeriesChange& change)
{
    json params = {{std::string(keys::Series), series}};
    if (!change.extensions.empty()) {
        json& extensions = params[std::string(keys::Extensions)] = json::object();
        for (const auto& [name, on] : change.extensions)
            extensions[name] = on;
    }
    if (!change.ini.empty()) {
        json& ini = params[std::string(keys::Ini)] = json::object();
        for (const auto& [name, value] : change.ini)
            ini[name] = value ? json(*value) : json(nullptr);
    }
    return Request{methods::PhpSet, std::move(params)};
}

Request project_php_change(std::string_view name, const ProjectPhpSettings& saved, const ProjectPhpSettings& wanted)
{
    json params = {{std::string(keys::Name), name}};
    json extensions =
        map_differences(saved.extensions, wanted.extensions, [](bool on) { return json(on ? "on" : "off"); });
    json ini = map_differences(saved.ini, wanted.ini, [](const std::string& text) { return json(text); });
    if (!extensions.empty())
        params[keys::Extensions] = std::move(extensions);
    if (!ini.empty())
        params[keys::Ini] = std::move(ini);
    return Request{methods::ProjectsPhp, std::move(params)};
}

}  // namespace requests

bool project_php_changes(const Request& request)
{
    return request.params.contains(keys::Extensions) || request.params.contains(keys::Ini);
}

}  // namespace zephrakon::client

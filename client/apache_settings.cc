#include "client/apache_settings.h"

#include "base/encodings/json_members.h"
#include "core/protocol/keys.h"
#include "core/protocol/methods.h"

namespace zephrakon::client {
namespace {

using nlohmann::json;
namespace keys = core::protocol::keys;
namespace methods = core::protocol::methods;

std::optional<ApacheModule> read_module(const json& element)
{
    if (!element.is_object())
        return std::nullopt;
    ApacheModule module;
    module.name = base::text_or_empty(element, keys::Name);
    if (module.name.empty())
        return std::nullopt;
    module.on = base::bool_member(element, keys::On).value_or(false);
    module.kind = base::text_or_empty(element, keys::Kind);
    module.why = base::text_or_empty(element, keys::Why);
    module.needs = base::text_list_member(element, keys::Needs);
    module.needed_by = base::text_list_member(element, keys::NeededBy);
    return module;
}

}  // namespace

std::optional<ApacheSettings> read_apache_settings(const json& result)
{
    const json* modules = base::array_member(result, keys::Modules);
    if (modules == nullptr)
        return std::nullopt;
    ApacheSettings read;
    read.version = base::text_or_empty(result, keys::Version);
    if (const std::string* chosen = base::text_member(result, keys::Chosen))
        read.chosen = *chosen;
    read.versions = base::text_list_member(result, keys::Versions);
    for (const json& element : *modules) {
        if (auto module = read_module(element))
            read.modules.push_back(std::move(*module));
    }
    read.custom_problems = base::text_list_member(result, keys::CustomProblems);
    read.used_by = base::text_list_member(result, keys::UsedBy);
    read.running = base::bool_member(result, keys::Running).value_or(false);
    read.refused = base::text_or_empty(result, keys::Refused);
    read.problems = base::text_list_member(result, keys::Problems);
    read.restarting = base::bool_member(result, keys::Restarting).value_or(false);
    return read;
}

namespace requests {

Request apache_settings()
{
    return Request{methods::ApacheGet};
}

Request apache_settings_change(const ApacheChange& change)
{
    json params = json::object();
    if (change.version)
        params[keys::Version] = *change.version ? json(**change.version) : json(nullptr);
    if (!change.modules.empty()) {
        json modules = json::object();
        for (const auto& [name, on] : change.modules)
            modules[name] = on;
        params[keys::Modules] = std::move(modules);
    }
    return Request{methods::ApacheSet, std::move(params)};
}

Request apache_custom_conf()
{
    return Request{methods::ApacheCustomConf};
}

Request apache_final_conf()
{
    return Request{methods::ApacheFinalConf};
}

}  // namespace requests
}  // namespace zephrakon::client

#include "service/projects/runtime_defaults.h"

#include <array>
#include <mutex>
#include <string_view>

#include "core/protocol/registry_codes.h"
#include "core/protocol/registry_keys.h"
#include "core/version.h"
#include "service/projects/project_loader.h"
#include "service/projects/project_service.h"
#include "service/projects/wanted_runtimes.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::registry_keys;

constexpr std::array<std::string_view, 4> kRuntimes{keys::kPhp, keys::kMariadb, keys::kNode, keys::kPython};

bool known_runtime(std::string_view name)
{
    for (const auto runtime : kRuntimes) {
        if (runtime == name)
            return true;
    }
    return false;
}

}  // namespace

nlohmann::json runtime_defaults_json(const AppConfig& settings)
{
    nlohmann::json result = nlohmann::json::object();
    const auto found = settings.other.find(keys::kDefaults);
    if (found == settings.other.end() || !found->is_object())
        return result;
    for (const auto runtime : kRuntimes) {
        const auto value = found->find(runtime);
        if (value != found->end() && value->is_string() && parse_version(value->get_ref<const std::string&>()))
            result[std::string(runtime)] = *value;
    }
    return result;
}

std::optional<nlohmann::json> ProjectService::runtime_defaults(ServiceRefusal& refusal)
{
    const auto settings = read_settings_locked(refusal);
    if (!settings)
        return std::nullopt;
    return runtime_defaults_json(*settings);
}

std::optional<nlohmann::json> ProjectService::runtime_users(const std::vector<InstalledRuntime>& installed,
                                                            ServiceRefusal& refusal)
{
    // Loading every project's file is slow, so it happens on a copy, without the registry lock.
    const auto settings = read_settings_locked(refusal);
    if (!settings)
        return std::nullopt;
    nlohmann::json users = nlohmann::json::object();
    for (const auto& [key, names] : wanted_runtimes(*settings, load_project_folder, installed))
        users[key] = names;
    return users;
}

std::optional<nlohmann::json> ProjectService::set_runtime_default(std::string_view runtime,
                                                                  const std::optional<std::string>& version,
                                                                  ServiceRefusal& refusal)
{
    if (!known_runtime(runtime)) {
        refusal = {std::string(protocol::kBadParamsCode),
                   "a default can be set for php, mariadb, node or python, not \"" + std::string(runtime) + "\""};
        return std::nullopt;
    }
    if (version && !parse_version(*version)) {
        refusal = {std::string(protocol::kBadParamsCode), "\"" + *version + "\" isn't a version such as 8.5"};
        return std::nullopt;
    }
    const auto saved = edit_config(
        [&](AppConfig& settings, ServiceRefusal&) {
            nlohmann::json& defaults = settings.other[std::string(keys::kDefaults)];
            if (!defaults.is_object())
                defaults = nlohmann::json::object();
            if (version)
                defaults[std::string(runtime)] = *version;
            else
                defaults.erase(std::string(runtime));
            if (defaults.empty())
                settings.other.erase(std::string(keys::kDefaults));
            return true;
        },
        refusal);
    if (!saved)
        return std::nullopt;
    return runtime_defaults_json(*saved);
}

}  // namespace zephrakon::service

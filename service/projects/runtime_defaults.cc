/*
 * Reads and edits the default runtime versions in the settings' Defaults member, and reports who
 * uses the installed runtimes. One list of names decides both what set accepts and what
 * read_runtime_defaults reports. set checks its input, edits through the store, then reads its
 * answer from the saved settings with the same reader that defaults uses.
 */
#include "service/projects/runtime_defaults.h"

#include <array>

#include "base/encodings/json_members.h"
#include "core/numbers/version.h"
#include "core/protocol/keys.h"
#include "core/protocol/registry_codes.h"
#include "service/projects/project_loader.h"
#include "service/projects/wanted_runtimes.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;

// A name added here is read and accepted at once, but the message in set spells the names out and
// must be changed with it.
constexpr std::array<std::string_view, 4> DefaultedRuntimes{keys::Php, keys::Mariadb, keys::Node, keys::Python};

bool known_runtime(std::string_view name)
{
    for (const auto runtime : DefaultedRuntimes) {
        if (runtime == name)
            return true;
    }
    return false;
}

}  // namespace

DefaultVersions read_runtime_defaults(const AppConfig& settings)
{
    DefaultVersions result;
    const nlohmann::json* found = base::object_member(settings.other, keys::Defaults);
    if (found == nullptr)
        return result;
    for (const auto runtime : DefaultedRuntimes) {
        const std::string* value = base::text_member(*found, runtime);
        // One unusable value drops only its own runtime; the others are still reported.
        if (value != nullptr && parse_version(*value))
            result[std::string(runtime)] = *value;
    }
    return result;
}

RuntimeDefaults::RuntimeDefaults(ConfigStore& config)
    : config_(config)
{
}

base::Result<DefaultVersions> RuntimeDefaults::defaults()
{
    ZEPH_TRY(auto settings, config_.read());
    return read_runtime_defaults(settings);
}

base::Result<InstalledRuntimeUsers> RuntimeDefaults::users(const std::vector<InstalledRuntime>& installed)
{
    // Loading every project's file is slow, so it happens on a copy, without the registry lock.
    ZEPH_TRY(auto settings, config_.read());
    return wanted_runtimes(settings, load_project_folder, installed);
}

base::Result<DefaultVersions> RuntimeDefaults::set(std::string_view runtime, const std::optional<std::string>& version)
{
    if (!known_runtime(runtime))
        return base::refused(protocol::codes::BadParams,
                             "a default can be set for php, mariadb, node or python, not \"" + std::string(runtime) +
                                 "\"");
    if (version && !parse_version(*version))
        return base::refused(protocol::codes::BadParams, "\"" + *version + "\" isn't a version such as 8.5");
    // The lambda edits the settings the store hands it, and the store returns them as saved.
    ZEPH_TRY(const auto saved, config_.edit([&](AppConfig& settings) {
        // operator[] adds a null member when there is none, so the next test covers both a missing
        // member and one of the wrong type.
        nlohmann::json& defaults = settings.other[std::string(keys::Defaults)];
        if (!defaults.is_object())
            defaults = nlohmann::json::object();
        if (version)
            defaults[std::string(runtime)] = *version;
        else
            defaults.erase(std::string(runtime));
        // Clearing the last default removes the member: {"php": "8.2"} without php is empty and
        // goes. An entry under a name not in the list keeps it.
        if (defaults.empty())
            settings.other.erase(std::string(keys::Defaults));
        return base::succeeded();
    }));
    return read_runtime_defaults(saved);
}

}  // namespace zephrakon::service

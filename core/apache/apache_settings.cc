/*
 * Moves the Apache settings between the configuration's JSON and an ApacheSettings value, and
 * picks the installed Apache that fits them. Reading judges the version and each module switch on
 * its own, so one bad entry costs only itself. Writing edits the section in place, which is why
 * keys it doesn't handle survive. The install lookup reads the settings again without collecting
 * problems, then searches the sorted list of installed versions.
 */
#include "core/apache/apache_settings.h"

#include <algorithm>

#include "base/encodings/json_members.h"
#include "core/apache/apache_modules.h"
#include "core/numbers/version.h"
#include "core/protocol/keys.h"

namespace zephrakon::core {

namespace {

namespace keys = protocol::keys;

// Entries are judged one at a time: {"expires": true, "ssl": 1} keeps expires and reports ssl,
// because 1 is a number and not a boolean.
void read_modules(const nlohmann::json& modules, ApacheSettings& settings, std::vector<std::string>* problems)
{
    if (!modules.is_object()) {
        apache_settings_problem(problems, "modules must be an object of true or false");
        return;
    }
    for (const auto& [name, value] : modules.items()) {
        if (is_apache_module_name(name) && value.is_boolean()) {
            settings.modules[name] = value.get<bool>();
        } else {
            apache_settings_problem(problems, "modules " + name + " is left out");
        }
    }
}

}  // namespace

void apache_settings_problem(std::vector<std::string>* problems, std::string_view text)
{
    // Null means the caller wants no texts, as when find_apache_install reads the settings.
    if (problems != nullptr)
        problems->push_back("config.json: apache " + std::string(text));
}

ApacheSettings read_apache_settings(const AppConfig& config, std::vector<std::string>* problems)
{
    ApacheSettings settings;
    if (!config.other.is_object())
        return settings;
    const auto* section = base::member(config.other, keys::Apache);
    // A missing or null section is an ordinary state, so it gives the defaults without a problem.
    if (section == nullptr || section->is_null())
        return settings;
    if (!section->is_object()) {
        apache_settings_problem(problems, "must be an object such as {\"modules\": {\"expires\": true}}");
        return settings;
    }
    if (const auto* version = base::member(*section, keys::Version); version != nullptr && !version->is_null()) {
        if (version->is_string() && parse_version(version->get<std::string>())) {
            // Kept as written, because find_apache_install compares this text exactly with the
            // installed versions.
            settings.version = version->get<std::string>();
        } else {
            apache_settings_problem(problems, "version must be a version such as \"2.4.69\"");
        }
    }
    if (const auto* modules = base::member(*section, keys::Modules))
        read_modules(*modules, settings, problems);
    return settings;
}

void write_apache_settings(AppConfig& config, const ApacheSettings& settings)
{
    if (!config.other.is_object())
        config.other = nlohmann::json::object();
    // A missing key is created here as null; the next check turns that, or any other non-object,
    // into an empty object.
    nlohmann::json& section = config.other[keys::Apache];
    if (!section.is_object())
        section = nlohmann::json::object();
    if (settings.version) {
        section[keys::Version] = *settings.version;
    } else {
        section.erase(keys::Version);
    }
    if (settings.modules.empty()) {
        section.erase(keys::Modules);
    } else {
        nlohmann::json modules = nlohmann::json::object();
        for (const auto& [name, on] : settings.modules)
            modules[name] = on;
        section[keys::Modules] = std::move(modules);
    }
    // Erasing destroys the object that section refers to, so nothing may use section after this.
    if (section.empty())
        config.other.erase(keys::Apache);
}

std::vector<InstalledRuntime> installed_apache_versions(const std::vector<InstalledRuntime>& installed)
{
    std::vector<InstalledRuntime> apaches;
    for (const InstalledRuntime& runtime : installed) {
        // Versions that don't parse must be dropped here: the sort below dereferences
        // parse_version's result without checking it.
        if (runtime.name == "apache" && parse_version(runtime.version))
            apaches.push_back(runtime);
    }
    // Equal versions keep the order they had in the input.
    std::stable_sort(apaches.begin(), apaches.end(), [](const InstalledRuntime& a, const InstalledRuntime& b) {
        return compare_versions(*parse_version(a.version), *parse_version(b.version)) > 0;
    });
    return apaches;
}

std::optional<InstalledRuntime> find_apache_install(const std::vector<InstalledRuntime>& installed,
                                                    const AppConfig& config)
{
    const std::vector<InstalledRuntime> apaches = installed_apache_versions(installed);
    if (const std::optional<std::string> chosen = read_apache_settings(config, nullptr).version) {
        for (const InstalledRuntime& runtime : apaches) {
            if (runtime.version == *chosen)
                return runtime;
        }
    }
    if (apaches.empty())
        return std::nullopt;
    return apaches.front();
}

}  // namespace zephrakon::core

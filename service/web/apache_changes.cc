/*
 * Turns the JSON of an apache.set request into an ApacheSettingsChanges record, checking its form
 * only. read_apache_changes looks up the two members it knows and hands each to its own reader;
 * the first refusal ends the whole read, so the caller gets either a complete record or an error.
 * Other members of the object are passed over without complaint.
 */
#include "service/web/apache_changes.h"

#include "base/encodings/json_members.h"
#include "core/apache/apache_modules.h"
#include "core/numbers/version.h"
#include "core/protocol/host_codes.h"
#include "core/protocol/keys.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;
namespace codes = protocol::codes;

// Null succeeds with an empty optional. The caller puts it inside an outer optional, which keeps
// "null was sent" apart from "no version was sent".
base::Result<std::optional<std::string>> read_version(const nlohmann::json& version)
{
    if (version.is_null())
        return std::optional<std::string>();
    if (version.is_string() && parse_version(version.get<std::string>()))
        return std::optional(version.get<std::string>());
    return base::refused(codes::BadParams, "version must be an installed Apache version such as \"2.4.69\", or null");
}

base::Result<ApacheModuleSwitch> read_switch(const std::string& name, const nlohmann::json& value)
{
    if (!is_apache_module_name(name))
        return base::refused(codes::BadParams, "\"" + name + "\" isn't a module name such as expires");
    if (value.is_null())
        return ApacheModuleSwitch{name, std::nullopt};
    if (!value.is_boolean())
        return base::refused(codes::BadParams, "modules " + name + " must be true, false or null");
    const bool on = value.get<bool>();
    // Only a switch that contradicts a fixed module is refused. A needed module sent as true or an
    // off module sent as false passes here, and apply_switch later keeps no entry for it.
    const ApacheModuleKind kind = classify_apache_module(name).kind;
    if (kind == ApacheModuleKind::needed && !on)
        return base::refused(codes::BadParams, name + " can't be turned off: Zephrakon's config uses it");
    if (kind == ApacheModuleKind::off && on)
        return base::refused(codes::BadParams, name + " can't be turned on: it doesn't apply behind nginx");
    return ApacheModuleSwitch{name, on};
}

base::Result<std::vector<ApacheModuleSwitch>> read_switches(const nlohmann::json& modules)
{
    if (!modules.is_object())
        return base::refused(codes::BadParams, "modules must be an object such as {\"expires\": true}");
    std::vector<ApacheModuleSwitch> switches;
    // A default nlohmann object is a sorted map, so the switches come out by name and without
    // duplicates, whatever order the request used.
    for (const auto& [name, value] : modules.items()) {
        ZEPH_TRY(ApacheModuleSwitch read, read_switch(name, value));
        switches.push_back(std::move(read));
    }
    return switches;
}

}  // namespace

base::Result<ApacheSettingsChanges> read_apache_changes(const nlohmann::json& changes)
{
    if (!changes.is_object())
        return base::refused(codes::BadParams, "the changes must be an object");
    // An absent member leaves its optional empty: {} asks for nothing, while {"modules": {}} gives
    // a list with no switches.
    ApacheSettingsChanges read;
    if (const auto* version = base::member(changes, keys::Version)) {
        ZEPH_TRY(std::optional<std::string> wanted, read_version(*version));
        read.version = std::move(wanted);
    }
    if (const auto* modules = base::member(changes, keys::Modules)) {
        ZEPH_TRY(std::vector<ApacheModuleSwitch> switches, read_switches(*modules));
        read.modules = std::move(switches);
    }
    return read;
}

}  // namespace zephrakon::service

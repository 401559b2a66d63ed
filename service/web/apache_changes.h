#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result/result.h"

// The changes of apache.set, read from the request into a record for the Apache settings.
namespace zephrakon::service {

// One module switch of the request.
struct ApacheModuleSwitch {
    std::string name;
    std::optional<bool> on;  // none (null): back to its default
};

// What apache.set asks for: the members the request names, none for the others.
struct ApacheSettingsChanges {
    std::optional<std::optional<std::string>> version;       // an inner none (null): the newest installed
    std::optional<std::vector<ApacheModuleSwitch>> modules;  // in the order of their names
};

// The changes of the request, stopping at the first fault of their form: `bad_params` for
// changes that aren't an object, a version that isn't one or null, modules that aren't an object,
// a name that isn't a module name, a switch that isn't true, false or null, a needed module
// turned off and a module that doesn't apply behind nginx turned on. Whether the version and
// modules are installed is for the settings to say.
[[nodiscard]] base::Result<ApacheSettingsChanges> read_apache_changes(const nlohmann::json& changes);

}  // namespace zephrakon::service

#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/runtimes/installed_runtimes.h"
#include "core/settings/app_config.h"

// The "apache" section of config.json: the Apache version the user chose and their module
// switches. Readers leave malformed parts out (and say so when asked); the writer drops the
// section when nothing is left in it. Pure; safe on any thread.
namespace zephrakon::core {

struct ApacheSettings {
    std::optional<std::string> version;   // as written; none: the newest installed
    std::map<std::string, bool> modules;  // a missing module takes its default

    friend bool operator==(const ApacheSettings&, const ApacheSettings&) = default;
};

// The section of the configuration; with `problems`, each part left out adds a text beginning
// "config.json: apache ".
[[nodiscard]] ApacheSettings read_apache_settings(const AppConfig& config, std::vector<std::string>* problems);

// Writes the section into the configuration in memory; other keys of it stay.
void write_apache_settings(AppConfig& config, const ApacheSettings& settings);

// The installed "apache" runtimes whose versions parse, newest first.
[[nodiscard]] std::vector<InstalledRuntime> installed_apache_versions(const std::vector<InstalledRuntime>& installed);

// The Apache of exactly the chosen version when it is installed, else the newest installed one.
[[nodiscard]] std::optional<InstalledRuntime> find_apache_install(const std::vector<InstalledRuntime>& installed,
                                                                  const AppConfig& config);

// Adds "config.json: apache <text>" to the list when there is one.
void apache_settings_problem(std::vector<std::string>* problems, std::string_view text);

}  // namespace zephrakon::core

#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// A project's zephrakon.json as the rest of the system uses it, once the file's check has passed,
// and the problems that the check finds.
namespace zephrakon::core {

// What the php member asks for: a version (or nothing said), no PHP at all (false), or the newest
// installed PHP.
enum class PhpChoice { version, none, newest };

enum class WebServer { nginx, apache };

struct DatabaseChoice {
    std::string engine;  // always "mariadb"
    std::string series;  // normal version text: 11.4, or a full 11.4.2

    friend bool operator==(const DatabaseChoice&, const DatabaseChoice&) = default;
};

// Every field holds its default when the file doesn't set it.
struct ProjectSettings {
    std::optional<std::string> php;  // normal version text when php names a version
    PhpChoice php_choice = PhpChoice::version;
    std::optional<std::string> node;
    std::optional<std::string> python;
    std::optional<DatabaseChoice> database;
    WebServer web = WebServer::nginx;
    std::string root = ".";                   // served folder inside the project, normal relative form
    std::vector<std::string> extensions;      // turned on, file order, each once
    std::vector<std::string> extensions_off;  // turned off (written "-name"), without the '-'
    std::map<std::string, std::string> php_ini;
    std::optional<std::string> command;  // the project's own dev server command line, as written

    friend bool operator==(const ProjectSettings&, const ProjectSettings&) = default;
};

// One finding. A caller that shows it on one line writes the key, a space and the message, or the
// message alone when the key is empty (a finding about the whole file).
struct SettingProblem {
    std::string key;  // php, extensions[2], php_ini.memory_limit; empty for the whole file
    std::string message;

    friend bool operator==(const SettingProblem&, const SettingProblem&) = default;
};

// The outcome of checking a settings text: settings exactly when there is no error.
struct ConfigResult {
    std::optional<ProjectSettings> settings;
    std::vector<SettingProblem> errors;
    std::vector<SettingProblem> warnings;
};

}  // namespace zephrakon::core

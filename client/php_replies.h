#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// What zeph reads of the PHP replies: a series' settings (php.get, php.set), a project's PHP wants
// (each projects.list entry, the projects.php result) and the custom.ini of a series. Reading
// never fails: a missing or mistyped member keeps its default.
namespace zephrakon::client {

struct PhpExtension {
    std::string name;
    bool on = false;
    bool missing = false;  // asked for, but the build has no such extension
};

// One php.ini setting as it is shown: a text value as it stands, any other as its JSON text.
struct PhpIniLine {
    std::string key;
    std::string value;
    bool changed = false;  // changed from the series' default
};

struct PhpSeriesSettings {
    std::string series;
    std::optional<std::string> version;  // the installed version; none when the series isn't installed
    std::vector<PhpExtension> extensions;
    bool extensions_fixed = false;  // the build's extensions can't be changed
    std::vector<PhpIniLine> ini;
    std::string custom_ini;  // the custom.ini's path
    bool custom_ini_exists = false;
    std::vector<std::string> used_by;   // project names; an element that is no text reads as empty
    std::vector<std::string> problems;  // a problem that is no text as its JSON text
};

[[nodiscard]] PhpSeriesSettings read_php_series(const nlohmann::json& result);

// A project's PHP as its zephrakon.json asks for it ("wants").
struct ProjectPhp {
    std::string name;
    bool php_off = false;                 // "php" is a boolean: PHP is turned off
    std::string version = "default";      // "default" also for "newest" and for no version
    std::vector<std::string> extensions;  // an element that is no text reads as empty
    bool has_ini = false;                 // "php_ini" is there (of any type)
    std::vector<PhpIniLine> ini;
};

[[nodiscard]] ProjectPhp read_project_php(const nlohmann::json& project);
// The project of a projects.list result called `name`; none when there is no such project.
[[nodiscard]] std::optional<ProjectPhp> find_project_php(const nlohmann::json& result, const std::string& name);

// The custom.ini path of a php.custom_ini result.
[[nodiscard]] std::string read_custom_ini_path(const nlohmann::json& result);

}  // namespace zephrakon::client
